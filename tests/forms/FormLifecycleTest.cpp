// A form's life: creation through the factory (OnCreate, a failed definition), showing (OnShow),
// closing, and destruction (OnDestroy before the owned components go).
#include <gtest/gtest.h>

#include "platform/rtl/Published.h"
#include "tests/forms/FormTestSupport.h"

namespace lumo {

namespace {

using FormLifecycleTest = FormsTest;

std::vector<std::string> Log(std::initializer_list<const char*> entries) {
    return {entries.begin(), entries.end()};
}

TEST_F(FormLifecycleTest, FirstFormCreatedBecomesMainFormWithItsWindow) {
    TTestBase* first = nullptr;
    App->CreateForm(first);
    TPlainForm* second = App->CreateForm<TPlainForm>();
    EXPECT_EQ(App->MainForm(), first);
    EXPECT_TRUE(first->HandleAllocated());
    EXPECT_FALSE(second->HandleAllocated());
    EXPECT_EQ(first->Owner(), App);
    EXPECT_EQ(second->Owner(), App);
    EXPECT_EQ(TestLog(), Log({"FormCreate"}));
}

TEST_F(FormLifecycleTest, OnCreateExceptionGoesToTheHandlingAndTheFormExists) {
    TExceptionRecorder recorder;
    recorder.Install();
    Switches().ThrowInCreate = true;
    TTestBase* form = App->CreateForm<TTestBase>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(App->MainForm(), form);
    EXPECT_NE(form->Widget1, nullptr);
    EXPECT_EQ(TestLog(), Log({"FormCreate", "exception create failed from TestBase"}));
}

TEST_F(FormLifecycleTest, OnCreateExceptionWithoutHandlerIsShownInTheDialog) {
    Switches().ThrowInCreate = true;
    App->CreateForm<TTestBase>();
    EXPECT_EQ(Display.Dialogs, std::vector<std::string>{"create failed"});
}

TEST_F(FormLifecycleTest, OnShowExceptionIsHandledAndTheWindowShownAnyway) {
    TExceptionRecorder recorder;
    recorder.Install();
    Switches().ThrowInShow = true;
    TTestBase* form = App->CreateForm<TTestBase>();
    TestLog().clear();
    RunToEnd();
    EXPECT_EQ(TestLog(), Log({"FormShow", "exception show failed from TestBase", "ShowWindow"}));
    EXPECT_EQ(Display.Shown, std::vector<HWND>{form->Handle()});
    EXPECT_TRUE(form->Visible());
}

TEST_F(FormLifecycleTest, ShowingTwiceFiresOnShowOnce) {
    TTestBase* form = App->CreateForm<TTestBase>();
    TestLog().clear();
    form->Show();
    form->Show();
    form->Hide();
    EXPECT_EQ(TestLog(), Log({"FormShow", "ShowWindow"}));
}

class TVisibleForm : public TForm {
    LUMO_CLASS_INFO
public:
    using TForm::TForm;
};

const TClassInfo& TVisibleForm::StaticClass() {
    static const TClassInfo info{"TVisibleForm",
                                 &TForm::StaticClass(),
                                 nullptr,
                                 {},
                                 {},
                                 {},
                                 "object V: TVisibleForm\n  Visible = True\nend\n",
                                 "V.dfm"};
    return info;
}

TEST_F(FormLifecycleTest, VisibleInTheDefinitionShowsAfterCreation) {
    TVisibleForm* form = App->CreateForm<TVisibleForm>();
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(Display.Shown.size(), 1u);
    RunToEnd(); // already visible: no second showing
    EXPECT_EQ(Display.Shown.size(), 1u);
}

TEST_F(FormLifecycleTest, OnDestroyRunsBeforeTheComponentsGoWithoutRemovalNotices) {
    App->CreateForm<TTestChild>();
    TestLog().clear();
    App->DestroyComponents();
    EXPECT_EQ(TestLog(), Log({"FormDestroy with 2 components", "~Widget2", "~Widget1"}));
    EXPECT_EQ(App->MainForm(), nullptr);
}

TEST_F(FormLifecycleTest, OnDestroyExceptionIsHandledAndDestructionCompletes) {
    TExceptionRecorder recorder;
    recorder.Install();
    Switches().ThrowInDestroy = true;
    TTestBase* form = App->CreateForm<TTestBase>();
    TestLog().clear();
    TObject::Free(form);
    EXPECT_EQ(TestLog(), Log({"FormDestroy with 1 components",
                              "exception destroy failed from TestBase", "~Widget1"}));
    EXPECT_EQ(App->ComponentCount(), 0);
    EXPECT_EQ(App->MainForm(), nullptr);
}

TEST_F(FormLifecycleTest, ComponentFreedWhileTheFormLivesIsAnnounced) {
    TTestBase* form = App->CreateForm<TTestBase>();
    TestLog().clear();
    TObject::Free(form->Widget1);
    EXPECT_EQ(TestLog(), Log({"~Widget1", "removed Widget1"}));
    EXPECT_EQ(form->ComponentCount(), 0);
}

class TBadForm : public TForm {
    LUMO_CLASS_INFO
public:
    using TForm::TForm;
    TTestWidget* W = nullptr;
};

const TClassInfo& TBadForm::StaticClass() {
    using published::FieldOf;
    static const TFieldInfo fields[] = {FieldOf<&TBadForm::W>("W")};
    static const TClassInfo info{"TBadForm",
                                 &TForm::StaticClass(),
                                 nullptr,
                                 {},
                                 {},
                                 fields,
                                 "object Bad: TBadForm\n"
                                 "  object W: TTestWidget\n"
                                 "  end\n"
                                 "  object X: TNope\n"
                                 "  end\n"
                                 "end\n",
                                 "Bad.dfm"};
    return info;
}

TEST_F(FormLifecycleTest, FailedDefinitionFreesTheFormAndRaises) {
    TBadForm* form = nullptr;
    try {
        App->CreateForm(form);
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Bad.dfm:4: unknown class 'TNope'");
    }
    EXPECT_EQ(TestLog(), Log({"~W"})); // what was created before the fault is freed with the form
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(App->ComponentCount(), 0);
    EXPECT_EQ(App->MainForm(), nullptr);
}

TEST_F(FormLifecycleTest, ClosingTheMainFormTerminatesAnotherFormHides) {
    TTestBase* main = App->CreateForm<TTestBase>();
    TPlainForm* other = App->CreateForm<TPlainForm>();
    other->Show();
    other->Close();
    EXPECT_FALSE(other->Visible());
    App->HandleMessage();
    EXPECT_FALSE(App->Terminated());
    main->Close();
    EXPECT_FALSE(App->Terminated()); // the quit message is only posted
    App->HandleMessage();
    EXPECT_TRUE(App->Terminated());
}

} // namespace

} // namespace lumo
