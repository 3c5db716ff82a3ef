// Method-pointer events: binding, calling, emptiness and type-checked assignment.
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"

namespace lumo {

namespace {

using TCountEvent = TEvent<TObject*, int, int&>;
using TOtherEvent = TEvent<TObject*, int>;

class TListener : public TObject {
public:
    explicit TListener(int factor) : FFactor(factor) {}
    void Scale(TObject* Sender, int Value, int& Result) {
        LastSender = Sender;
        Result = Value * FFactor;
        ++Calls;
    }
    void Other(TObject*, int) { ++Calls; }

    TObject* LastSender = nullptr;
    int Calls = 0;

private:
    int FFactor;
};

TEST(Events, EmptyEventsTestFalse) {
    TCountEvent byDefault;
    TCountEvent fromNull = nullptr;
    for (const TCountEvent* e : {&byDefault, &fromNull}) {
        EXPECT_FALSE(*e);
        EXPECT_EQ(e->Data(), nullptr);
        EXPECT_EQ(e->Code(), nullptr);
    }
    EXPECT_EQ(byDefault, fromNull);
}

TEST(Events, BoundHandlerIsCalledOnItsObjectWithTheArguments) {
    TListener three(3);
    TListener five(5);
    TObject sender;
    auto onThree = TCountEvent::Bind<&TListener::Scale>(&three);
    auto onFive = TCountEvent::Bind<&TListener::Scale>(&five);
    ASSERT_TRUE(onThree);
    EXPECT_EQ(onThree.Data(), &three);

    int result = 0;
    onThree(&sender, 7, result);
    EXPECT_EQ(result, 21);
    onFive(&sender, 7, result);
    EXPECT_EQ(result, 35);
    EXPECT_EQ(three.Calls, 1);
    EXPECT_EQ(five.Calls, 1);
    EXPECT_EQ(three.LastSender, &sender);

    EXPECT_NE(onThree, onFive);
    EXPECT_EQ(onThree, TCountEvent::Bind<&TListener::Scale>(&three));
}

TEST(Events, MethodRoundTripKeepsTheBinding) {
    TListener two(2);
    auto original = TCountEvent::Bind<&TListener::Scale>(&two);
    TCountEvent copy;
    ASSERT_TRUE(copy.Assign(original.ToMethod()));
    EXPECT_EQ(copy, original);
    int result = 0;
    copy(nullptr, 4, result);
    EXPECT_EQ(result, 8);

    // An empty method clears the event.
    ASSERT_TRUE(copy.Assign(TMethod{}));
    EXPECT_FALSE(copy);
}

TEST(Events, AssignmentRefusesAnotherSignatureAndKeepsTheBinding) {
    TListener two(2);
    TListener nine(9);
    const auto original = TCountEvent::Bind<&TListener::Scale>(&two);
    const TMethod wrongSignature = TOtherEvent::Bind<&TListener::Other>(&nine).ToMethod();
    TMethod untyped = original.ToMethod();
    untyped.Data = &nine;
    untyped.Sig = nullptr;

    for (const TMethod* m : {&wrongSignature, static_cast<const TMethod*>(&untyped)}) {
        TCountEvent event = original;
        EXPECT_FALSE(event.Assign(*m));
        EXPECT_EQ(event, original);
    }
    int result = 0;
    original(nullptr, 1, result);
    EXPECT_EQ(nine.Calls, 0);
}

} // namespace

} // namespace lumo
