// A game declares its classes in a namespace of its own: the class-info macro must compile there,
// with nothing of the framework's namespace brought in.
#include <gtest/gtest.h>

#include "platform/rtl/Classes.h"

namespace mygame {

class TCrate : public lumo::TComponent {
    LUMO_CLASS_INFO
public:
    using TComponent::TComponent;
};

const lumo::TClassInfo& TCrate::StaticClass() {
    static const lumo::TClassInfo info{"TCrate", &lumo::TComponent::StaticClass(), nullptr, {}, {},
                                       {}};
    return info;
}

} // namespace mygame

TEST(ClassInfo, TheMacroCompilesInAGamesOwnNamespace) {
    mygame::TCrate crate(nullptr);
    EXPECT_EQ(crate.ClassType().Name, std::string("TCrate"));
    EXPECT_TRUE(crate.InheritsFrom(lumo::TComponent::StaticClass()));
}
