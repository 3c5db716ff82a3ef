// Writes the reference page of what a form definition may say: for the form a game derives from
// and for its sprites, every property the published tables know (up through the parents), its
// type and range, the names it accepts, its declared default and the value a new object has, and
// the handlers a form publishes. Made from the tables themselves at build time, so the page says
// what the reader accepts and cannot drift from it.
// usage: form-properties OUTPUT.md
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/Lumoform.h"
#include "platform/forms/Form.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/TypeInfo.h"
#include "sprite/DDSprite.h"

using namespace lumo;

namespace {

const char* KindName(TPropKind kind) {
    switch (kind) {
    case TPropKind::Integer:
        return "Integer";
    case TPropKind::Float:
        return "Float";
    case TPropKind::Boolean:
        return "Boolean";
    case TPropKind::String:
        return "String";
    case TPropKind::Event:
        return "Event";
    case TPropKind::Object:
        return "Object";
    case TPropKind::Set:
        return "Set";
    case TPropKind::Binary:
        return "Binary";
    }
    return "?";
}

// An ordinal by the name the property accepts for it, else the number; a value of several names
// (the colours that are the same red, green and blue) as the number in hex, as a definition may
// write it. A set's bits by their names.
std::string OrdinalText(const TPropInfo& p, int64_t value) {
    if (p.Kind == TPropKind::Boolean)
        return value != 0 ? "True" : "False";
    std::string text;
    if (p.Kind == TPropKind::Set) {
        for (const TIdent& id : p.Idents)
            if (id.Value >= 0 && id.Value < 63 && (value & (int64_t{1} << id.Value)) != 0)
                text += (text.empty() ? "" : ", ") + std::string(id.Name);
        return "[" + text + "]";
    }
    int names = 0;
    for (const TIdent& id : p.Idents)
        if (id.Value == value && names++ == 0)
            text = id.Name;
    if (names == 1)
        return text;
    if (names > 1) {
        char hex[24];
        std::snprintf(hex, sizeof hex, "$%08llX", static_cast<unsigned long long>(value));
        return hex;
    }
    return std::to_string(value);
}

std::string FloatText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// What a property accepts, as a form definition writes it.
std::string TypeText(const TPropInfo& p, const std::string& objectClass) {
    std::string text = KindName(p.Kind);
    switch (p.Kind) {
    case TPropKind::Integer: {
        // The full range of a 64-bit value says nothing; a narrower one is the C++ type's or the
        // declared one.
        if (p.Min != INT64_MIN || p.Max != INT64_MAX)
            text += " " + std::to_string(p.Min) + " to " + std::to_string(p.Max);
        if (!p.Idents.empty())
            text += ", or a name";
        break;
    }
    case TPropKind::Boolean:
        text += " (True, False)";
        break;
    case TPropKind::String:
        text += " ('quoted')";
        break;
    case TPropKind::Event:
        text += ": a handler the form publishes";
        break;
    case TPropKind::Object:
        if (!objectClass.empty())
            text += " (" + objectClass + ")";
        break;
    case TPropKind::Set:
        text += " ([name, ...])";
        break;
    case TPropKind::Binary:
        text += " ({hex bytes})";
        break;
    case TPropKind::Float:
        break;
    }
    return text;
}

std::string Names(const TPropInfo& p) {
    if (p.Kind == TPropKind::Boolean || p.Idents.empty())
        return "";
    std::string text;
    for (const TIdent& id : p.Idents) {
        if (!text.empty())
            text += ", ";
        text += std::string("`") + id.Name + "`";
    }
    return text;
}

std::string DeclaredDefault(const TPropInfo& p) {
    if (!p.HasDefault)
        return "";
    return "`" + OrdinalText(p, p.Default) + "`";
}

// The value as a form definition would write it.
std::string ValueText(const TPropInfo& p, const TValue& v) {
    switch (v.kind) {
    case TValue::Kind::Integer:
        return "`" + OrdinalText(p, v.Int) + "`";
    case TValue::Kind::Float:
        return "`" + FloatText(v.Float) + "`";
    case TValue::Kind::String:
        return "`'" + v.Str + "'`";
    case TValue::Kind::Ident:
        if (v.Str.empty())
            return "none";
        if (v.Str == "(bound)")
            return "bound";
        return "`" + v.Str + "`";
    case TValue::Kind::Set: {
        std::string text = "`[";
        for (size_t i = 0; i < v.Items.size(); ++i)
            text += (i > 0 ? ", " : "") + v.Items[i];
        return text + "]`";
    }
    case TValue::Kind::Binary:
        return v.Str.empty() ? "none" : std::to_string(v.Str.size()) + " bytes";
    }
    return "";
}

std::string Escape(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '|')
            out += "\\|";
        else
            out += c;
    }
    return out;
}

struct TRow {
    std::string Name, Type, Names, Declared, Value, Class;
};

// The rows of obj's class and its parents, an object property's own properties after it with
// their dotted names.
void Rows(TObject& obj, const std::string& prefix, std::vector<TRow>& rows) {
    std::vector<const TClassInfo*> chain;
    for (const TClassInfo* c = &obj.ClassType(); c != nullptr; c = c->Parent)
        chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const TPropInfo& p : (*it)->Props) {
            TObject* inner = p.GetObject != nullptr ? p.GetObject(&obj) : nullptr;
            const std::string innerClass = inner != nullptr ? inner->ClassType().Name : "";
            TRow row{prefix + p.Name, TypeText(p, innerClass), Names(p), DeclaredDefault(p), "",
                     (*it)->Name};
            if (p.Kind != TPropKind::Object && p.Get != nullptr)
                row.Value = ValueText(p, p.Get(&obj));
            rows.push_back(row);
            if (inner != nullptr)
                Rows(*inner, prefix + p.Name + ".", rows);
        }
}

void WriteTable(std::ostream& out, const std::vector<TRow>& rows) {
    out << "| property | type | names it accepts | declared default | a new object's value | "
           "declared by |\n";
    out << "|---|---|---|---|---|---|\n";
    for (const TRow& r : rows)
        out << "| `" << r.Name << "` | " << Escape(r.Type) << " | " << Escape(r.Names) << " | "
            << Escape(r.Declared) << " | " << Escape(r.Value) << " | " << r.Class << " |\n";
}

std::string Chain(const TClassInfo& cls) {
    std::string text;
    for (const TClassInfo* c = &cls; c != nullptr; c = c->Parent)
        text += (text.empty() ? "" : " < ") + std::string("`") + c->Name + "`";
    return text;
}

std::string Handlers(const TClassInfo& cls) {
    std::string text;
    for (const TClassInfo* c = &cls; c != nullptr; c = c->Parent)
        for (const TMethodInfo& m : c->Methods)
            text += (text.empty() ? "`" : ", `") + std::string(m.Name) + "`";
    return text;
}

void WritePage(std::ostream& out) {
    out << "# Form properties {#form_properties}\n\n"
           "What a form definition (`.dfm`) may set, made from the published tables of the "
           "classes when the reference is built. A form's own class adds its published "
           "handlers and its sprite fields (`StaticClass()`); the properties are these. Names are "
           "matched without case. A property's *declared default* is the value the form "
           "designer leaves out of a definition; *a new object's value* is what it holds when the "
           "definition does not set it: for the form, after the frame host's own definition has "
           "been read (`host/Lumoform.dfm`), for a sprite, as `new TDDSprite(form)` makes it.\n\n"
           "Values are written as in a definition: `123`, `-0.25`, `'text'`, `True`, a name, "
           "`[fsBold, fsItalic]`, `{hex bytes}`. An event takes the name of a handler the form "
           "publishes (`OnKeyDown = FormKeyDown`). A value that does not suit the property is an "
           "`EReadError` naming the file and the line when the form is made.\n\n";

    // The form a game derives from, made as a game's is: its definition read, its OnCreate run.
    TLumoform* form = TForm::Create<TLumoform>(nullptr);
    std::vector<TRow> rows;
    Rows(*form, "", rows);
    out << "## The form: TLumoform\n\n"
        << "A game's form derives from it: " << Chain(form->ClassType()) << ".\n\n"
        << "Handlers it publishes for the definition's events: " << Handlers(form->ClassType())
        << " (a game's form publishes its own beside them).\n\n";
    WriteTable(out, rows);
    TObject::Free(form);

    TDDSprite sprite(nullptr);
    rows.clear();
    Rows(sprite, "", rows);
    out << "\n## Sprites: TDDSprite\n\n"
        << "An `object NAME: TDDSprite` inside the form's definition, NAME a published field of "
           "the form: "
        << Chain(sprite.ClassType())
        << ". X and Y are whole pixels, the velocities pixels per millisecond, the accelerations "
           "pixels per millisecond per second.\n\n";
    WriteTable(out, rows);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("form-properties: error: usage: form-properties OUTPUT.md\n", stderr);
        return 2;
    }
    try {
        std::ostringstream page;
        WritePage(page);
        std::ofstream out(argv[1], std::ios::binary);
        out << page.str();
        out.close();
        if (!out) {
            std::fprintf(stderr, "form-properties: error: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "form-properties: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
