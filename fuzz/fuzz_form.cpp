// libFuzzer target: the form-definition parser. Any text either parses into a tree or raises
// EReadError naming the file and line; nesting never goes past its limit, whatever the input.
// Also compiled into the form tests, which replay the seeds and every kept crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/forms/FormParser.h"
#include "platform/rtl/Exceptions.h"

using namespace lumo;

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_form: %s\n", what);
        std::abort();
    }
}

// The depth of the tree below Object (Object itself is 1), checking the line numbers on the way.
int Depth(const TFormObject& object) {
    int deepest = 0;
    for (const TFormProperty& p : object.Properties)
        Check(p.Line >= object.Line && !p.Name.empty(), "property line or name");
    for (const TFormObject& child : object.Children) {
        Check(child.Line >= object.Line && !child.ClassName.empty(), "child line or class");
        const int d = Depth(child);
        deepest = d > deepest ? d : deepest;
    }
    return deepest + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const TFormObject root = ParseFormDefinition(text, "fuzz.dfm");
        Check(root.Line >= 1, "root line");
        Check(Depth(root) <= kMaxFormNesting, "nesting past the limit");
    } catch (const EReadError& e) {
        Check(e.Message().starts_with("fuzz.dfm:"), "error message does not name the file");
    }
    return 0;
}
