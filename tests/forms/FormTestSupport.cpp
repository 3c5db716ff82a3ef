#include "tests/forms/FormTestSupport.h"

#include "TestBase.dfm.h"
#include "TestChild.dfm.h"
#include "platform/rtl/Published.h"

namespace lumo {

std::vector<std::string>& TestLog() {
    static std::vector<std::string> log;
    return log;
}

void Note(std::string entry) {
    TestLog().push_back(std::move(entry));
}

TTestSwitches& Switches() {
    static TTestSwitches s;
    return s;
}

void FormsTest::SetUp() {
    TestLog().clear();
    Switches() = {};
    FScope.emplace(Display);
    App = FScope->Get();
}

void FormsTest::TearDown() {
    FScope.reset();
}

void TExceptionRecorder::AppException(TObject* Sender, Exception* E) {
    const TComponent* c = dynamic_cast<const TComponent*>(Sender);
    const std::string from = Sender == Application ? "Application" : c != nullptr ? c->Name() : "?";
    Note("exception " + E->Message() + " from " + from);
}

const TClassInfo& TTestWidget::StaticClass() {
    using published::Property;
    using W = TTestWidget;
    static const TPropInfo props[] = {
        Property<&W::FCount>::Make("Count"),
        Property<&W::FRatio>::Make("Ratio"),
        Property<&W::FText>::Make("Text"),
        Property<&W::FFlag>::Make("Flag", 0),
        Property<&W::FLimit, &W::SetLimit>::Make("Limit"),
        Property<&W::FOnPing>::Make("OnPing"),
    };
    static const TClassInfo info{
        "TTestWidget",
        &TComponent::StaticClass(),
        [](TComponent* owner) -> TComponent* { return new TTestWidget(owner); },
        props,
        {},
        {}};
    return info;
}

TTestWidget::~TTestWidget() {
    Note("~" + Name());
}

void TTestWidget::SetLimit(int32_t Value) {
    if (Value < 0)
        throw Exception("negative limit");
    FLimit = Value;
}

const TClassInfo& TTestBase::StaticClass() {
    using published::FieldOf;
    using published::Handler;
    using B = TTestBase;
    static const TMethodInfo methods[] = {
        Handler<&B::FormCreate>("FormCreate"),   Handler<&B::FormDestroy>("FormDestroy"),
        Handler<&B::FormKeyDown>("FormKeyDown"), Handler<&B::FormPaint>("FormPaint"),
        Handler<&B::FormShow>("FormShow"),       Handler<&B::WidgetPing>("WidgetPing"),
    };
    static const TFieldInfo fields[] = {FieldOf<&B::Widget1>("Widget1")};
    static const TClassInfo info{"TTestBase", &TForm::StaticClass(), nullptr,        {}, methods,
                                 fields,      TestBaseDfm,           TestBaseDfmName};
    return info;
}

TTestBase::TTestBase(TComponent* AOwner) : TForm(AOwner) {}

void TTestBase::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation == opInsert)
        Inserted.push_back(AComponent);
    else
        Note("removed " + AComponent->Name());
}

void TTestBase::FormCreate(TObject*) {
    Note("FormCreate");
    if (Switches().ThrowInCreate)
        throw Exception("create failed");
}

void TTestBase::FormDestroy(TObject*) {
    Note("FormDestroy with " + std::to_string(ComponentCount()) + " components");
    if (Switches().ThrowInDestroy)
        throw Exception("destroy failed");
}

void TTestBase::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
    Note("base key " + std::to_string(Key));
}

void TTestBase::FormPaint(TObject*) {
    Note("paint");
}

void TTestBase::FormShow(TObject*) {
    Note("FormShow");
    if (Switches().ThrowInShow)
        throw Exception("show failed");
}

void TTestBase::WidgetPing(TObject*) {
    Note("ping");
}

const TClassInfo& TTestChild::StaticClass() {
    using published::FieldOf;
    using published::Handler;
    using C = TTestChild;
    static const TMethodInfo methods[] = {
        Handler<&C::FormKeyDown>("FormKeyDown"),
        Handler<&C::ChildShow>("ChildShow"),
    };
    static const TFieldInfo fields[] = {FieldOf<&C::Widget2>("Widget2")};
    static const TClassInfo info{
        "TTestChild", &TTestBase::StaticClass(), nullptr, {}, methods, fields,
        TestChildDfm, TestChildDfmName};
    return info;
}

void TTestChild::FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    TTestBase::FormKeyDown(Sender, Key, Shift);
    Note("child key " + std::to_string(Key));
}

void TTestChild::ChildShow(TObject* Sender) {
    FormShow(Sender);
    Note("ChildShow");
}

const TClassInfo& TPlainForm::StaticClass() {
    static const TClassInfo info{"TPlainForm", &TForm::StaticClass(), nullptr, {}, {}, {}};
    return info;
}

} // namespace lumo
