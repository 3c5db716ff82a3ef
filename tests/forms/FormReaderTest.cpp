// Reading the definitions of a class chain into one form: base first, the subclass overriding,
// components created in order and stored in their fields, handlers bound on the actual class.
#include <gtest/gtest.h>

#include "platform/forms/FormReader.h"
#include "platform/graphics/Font.h"
#include "tests/forms/FormTestSupport.h"

namespace lumo {

namespace {

using FormReaderTest = FormsTest;

TEST_F(FormReaderTest, ReadsBaseThenSubclassIntoOneForm) {
    TTestChild* form = App->CreateForm<TTestChild>();
    // The subclass's values replace the base's; what it does not set stays the base's.
    EXPECT_EQ(form->Name(), "TestChild");
    EXPECT_EQ(form->Left(), 208);
    EXPECT_EQ(form->Top(), 113);
    EXPECT_EQ(form->Width(), 242);
    EXPECT_EQ(form->Caption(), "Child\r\nform");
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_EQ(form->Cursor(), crNone);
    EXPECT_EQ(form->Color(), clBtnFace);
    EXPECT_EQ(form->PixelsPerInch(), 96);
    EXPECT_EQ(form->TextHeight(), 11);
    EXPECT_EQ(form->Font()->Height(), -12);
    EXPECT_EQ(form->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(form->Font()->Charset(), SHIFTJIS_CHARSET);
    EXPECT_EQ(form->Icon()->Data(),
              std::string("\x00\x00\x01\x00\x01\x00\x20\x20\x10\x00\x00\x00\x00\x00\xE8\x02\x00"
                          "\x00\x16\x00\x00\x00\x28\x00\x00\x00\x20\x00\x00\x00\x40\x00\x00\x00",
                          34));
}

TEST_F(FormReaderTest, CreatesComponentsInOrderAndSetsTheirFields) {
    TTestChild* form = App->CreateForm<TTestChild>();
    ASSERT_EQ(form->ComponentCount(), 2);
    ASSERT_NE(form->Widget1, nullptr);
    ASSERT_NE(form->Widget2, nullptr);
    EXPECT_EQ(form->Components(0), form->Widget1);
    EXPECT_EQ(form->Components(1), form->Widget2);
    // The form heard of each insertion in definition order, base's first.
    EXPECT_EQ(form->Inserted, (std::vector<TComponent*>{form->Widget1, form->Widget2}));
    EXPECT_EQ(form->Widget1->Name(), "Widget1");
    EXPECT_EQ(form->Widget1->Owner(), form);
    EXPECT_EQ(form->Widget1->FCount, 5); // the inherited entry revisits the base's component
    EXPECT_EQ(form->Widget1->FText, "base");
    EXPECT_EQ(form->Widget2->FRatio, -0.25);
    EXPECT_TRUE(form->Widget2->FFlag);
    EXPECT_EQ(form->FindComponent("widget2"), form->Widget2);
}

TEST_F(FormReaderTest, BindsHandlersByNameOnTheActualClass) {
    TTestChild* form = App->CreateForm<TTestChild>();
    TestLog().clear();
    // OnKeyDown was bound by the base definition, but to the subclass's FormKeyDown.
    Display.Key(WM_KEYDOWN, 32);
    // OnShow was rebound by the subclass definition to its own handler.
    RunToEnd();
    const std::vector<std::string> expected{"FormShow", "ChildShow", "ShowWindow", "base key 32",
                                            "child key 32"};
    EXPECT_EQ(TestLog(), expected);
    // A component's handler binds on the form, the root of the definition.
    form->Widget1->FOnPing(form->Widget1);
    EXPECT_EQ(TestLog().back(), "ping");
}

TEST_F(FormReaderTest, BaseClassAloneReadsOnlyItsDefinition) {
    TTestBase* form = App->CreateForm<TTestBase>();
    EXPECT_EQ(form->Name(), "TestBase");
    EXPECT_EQ(form->Left(), 211);
    EXPECT_EQ(form->Caption(), "Base form");
    EXPECT_EQ(form->BorderStyle(), bsSizeable);
    EXPECT_EQ(form->Widget1->FCount, 3);
    EXPECT_EQ(form->ComponentCount(), 1);
}

struct ReadErrorCase {
    const char* Body; // the lines between the root's header and its end
    const char* Message;
};

void PrintTo(const ReadErrorCase& c, std::ostream* os) {
    *os << c.Body;
}

class ReadErrorTest : public FormsTest, public ::testing::WithParamInterface<ReadErrorCase> {};

TEST_P(ReadErrorTest, RaisesWithFileAndLine) {
    TTestBase* form = new TTestBase(nullptr);
    const std::string text = std::string("object Form: TTestBase\n") + GetParam().Body + "end\n";
    try {
        ReadFormDefinition(*form, TTestBase::StaticClass(), text, "Test.dfm");
        ADD_FAILURE() << "no error for: " << GetParam().Body;
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), GetParam().Message);
    }
    TObject::Free(form);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReadErrorTest,
    ::testing::Values(
        ReadErrorCase{"  Foo = 1\n", "Test.dfm:2: unknown property 'Foo'"},
        ReadErrorCase{"  Left = 1\n  Font.Nope = 1\n", "Test.dfm:3: unknown property 'Font.Nope'"},
        ReadErrorCase{"  Left.X = 1\n", "Test.dfm:2: property 'Left' has no properties"},
        ReadErrorCase{"  Font = 1\n", "Test.dfm:2: property 'Font' cannot be assigned"},
        ReadErrorCase{"  Color = clNope\n",
                      "Test.dfm:2: unknown value 'clNope' for property 'Color'"},
        ReadErrorCase{"  BorderStyle = bsRound\n",
                      "Test.dfm:2: unknown value 'bsRound' for property 'BorderStyle'"},
        ReadErrorCase{"  BorderStyle = 9\n",
                      "Test.dfm:2: invalid value for property 'BorderStyle'"},
        ReadErrorCase{"  Left = 'x'\n", "Test.dfm:2: invalid value for property 'Left'"},
        ReadErrorCase{"  Left = 1.5\n", "Test.dfm:2: invalid value for property 'Left'"},
        ReadErrorCase{"  Left = 2147483648\n", "Test.dfm:2: invalid value for property 'Left'"},
        ReadErrorCase{"  Visible = 1\n", "Test.dfm:2: invalid value for property 'Visible'"},
        ReadErrorCase{"  Caption = Hello\n",
                      "Test.dfm:2: unknown value 'Hello' for property 'Caption'"},
        ReadErrorCase{"  Icon.Data = 'x'\n", "Test.dfm:2: invalid value for property 'Icon.Data'"},
        ReadErrorCase{"  Font.Style = [fsBold, fsWide]\n",
                      "Test.dfm:2: invalid value for property 'Font.Style'"},
        ReadErrorCase{"  OnShow = NoSuchHandler\n", "Test.dfm:2: unknown handler 'NoSuchHandler'"},
        ReadErrorCase{"  OnKeyDown = FormShow\n",
                      "Test.dfm:2: handler 'FormShow' does not suit 'OnKeyDown'"},
        ReadErrorCase{"  OnShow = 5\n", "Test.dfm:2: invalid value for property 'OnShow'"},
        ReadErrorCase{"  object W: TNope\n  end\n", "Test.dfm:2: unknown class 'TNope'"},
        ReadErrorCase{"  object W: TForm\n  end\n", "Test.dfm:2: unknown class 'TForm'"},
        ReadErrorCase{
            "  object Widget1: TTestWidget\n  end\n  object Widget1: TTestWidget\n  end\n",
            "Test.dfm:4: a component named 'Widget1' already exists"},
        ReadErrorCase{"  inherited Nope: TTestWidget\n  end\n",
                      "Test.dfm:2: inherited component 'Nope' not found"},
        ReadErrorCase{"  object Widget1: TTestWidget\n    Count = 1\n    Limit = -1\n  end\n",
                      "Test.dfm:4: property 'Limit': negative limit"},
        ReadErrorCase{"  object Widget1: TTestWidget\n    OnPing = Missing\n  end\n",
                      "Test.dfm:3: unknown handler 'Missing'"},
        // A name that matches no field would leave the field null until something used it.
        ReadErrorCase{"  object Widget2: TTestWidget\n  end\n",
                      "Test.dfm:2: object 'Widget2' has no published field of that name in "
                      "TTestBase"}));

TEST_F(FormReaderTest, RefusesADefinitionOfAnotherClass) {
    TTestBase* form = new TTestBase(nullptr);
    try {
        ReadFormDefinition(*form, TTestBase::StaticClass(), "\nobject X: TOther\nend\n", "X.dfm");
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "X.dfm:2: the definition is for class 'TOther', not 'TTestBase'");
    }
    TObject::Free(form);
}

TEST_F(FormReaderTest, ARegisteredClassMakesAnObjectWithoutANameOnly) {
    // A registered class can be created where no field holds it, but only unnamed: a name
    // promises a field of that name.
    RegisterClass(TTestWidget::StaticClass());
    TPlainForm* form = new TPlainForm(nullptr);
    ReadFormDefinition(*form, TPlainForm::StaticClass(),
                       "object P: TPlainForm\n  object TTestWidget\n    Count = 7\n  end\nend",
                       "P.dfm");
    ASSERT_EQ(form->ComponentCount(), 1);
    EXPECT_EQ(static_cast<TTestWidget*>(form->Components(0))->FCount, 7);
    TObject::Free(form);
    form = new TPlainForm(nullptr);
    EXPECT_THROW(ReadFormDefinition(*form, TPlainForm::StaticClass(),
                                    "object P: TPlainForm\n  object Extra: TTestWidget\n  end\nend",
                                    "P.dfm"),
                 EReadError);
    TObject::Free(form);
}

} // namespace

} // namespace lumo
