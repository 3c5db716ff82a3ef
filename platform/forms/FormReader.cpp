#include "platform/forms/FormReader.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

namespace lumo {

namespace {

class TReader {
public:
    TReader(TComponent& root, std::string_view file) : Root(root), File(file) {}

    void ReadRoot(const TFormObject& node, const TClassInfo& cls) {
        if (!SameText(node.ClassName, cls.Name))
            Fail(node.Line,
                 "the definition is for class '" + node.ClassName + "', not '" + cls.Name + "'");
        if (!node.Name.empty())
            Root.SetName(node.Name);
        ReadProperties(Root, node);
        for (const TFormObject& child : node.Children)
            ReadComponent(child);
    }

private:
    TComponent& Root;
    std::string_view File;

    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw EReadError(std::string(File) + ":" + std::to_string(line) + ": " + what);
    }

    const TClassInfo* FindClass(const std::string& name) const {
        if (const TClassInfo* c = Root.ClassType().FindFieldClass(name))
            return c;
        return FindRegisteredClass(name);
    }

    void ReadComponent(const TFormObject& node) {
        const TClassInfo* cls = FindClass(node.ClassName);
        if (cls == nullptr)
            Fail(node.Line, "unknown class '" + node.ClassName + "'");
        TComponent* existing = Root.FindComponent(node.Name);
        TComponent* comp = nullptr;
        if (node.Inherited) {
            if (existing == nullptr)
                Fail(node.Line, "inherited component '" + node.Name + "' not found");
            if (!existing->InheritsFrom(*cls))
                Fail(node.Line, "component '" + node.Name + "' is a " + existing->ClassType().Name +
                                    ", not a " + cls->Name);
            comp = existing;
        } else {
            if (existing != nullptr)
                Fail(node.Line, "a component named '" + node.Name + "' already exists");
            if (cls->Create == nullptr || !cls->InheritsFrom(&TComponent::StaticClass()))
                Fail(node.Line, "class '" + node.ClassName + "' cannot be created");
            const TFieldInfo* field =
                node.Name.empty() ? nullptr : Root.ClassType().FindField(node.Name);
            // A named object is made for its field: a name that matches none (a typing slip in
            // the definition or the class) would leave the field null, and the form would fail
            // later where nobody could tell why.
            if (!node.Name.empty() && field == nullptr)
                Fail(node.Line, "object '" + node.Name +
                                    "' has no published field of that name in " +
                                    Root.ClassType().Name);
            if (field != nullptr && !cls->InheritsFrom(field->Class))
                Fail(node.Line, "field '" + node.Name + "' is not a " + cls->Name);
            comp = cls->Create(&Root);
            comp->SetName(node.Name);
            if (field != nullptr)
                field->Set(&Root, comp);
        }
        ReadProperties(*comp, node);
        for (const TFormObject& child : node.Children)
            ReadComponent(child);
    }

    void ReadProperties(TObject& obj, const TFormObject& node) {
        for (const TFormProperty& prop : node.Properties)
            Assign(obj, prop);
    }

    void Assign(TObject& start, const TFormProperty& prop) {
        TObject* obj = &start;
        const std::string& path = prop.Name;
        size_t begin = 0;
        for (;;) {
            const size_t dot = path.find('.', begin);
            const std::string part = path.substr(begin, dot - begin);
            const TPropInfo* p = obj->ClassType().FindProp(part);
            if (p == nullptr)
                Fail(prop.Line, "unknown property '" + path + "'");
            if (dot == std::string::npos) {
                AssignValue(*obj, *p, prop);
                return;
            }
            const std::string head = path.substr(0, dot);
            if (p->Kind != TPropKind::Object || p->GetObject == nullptr)
                Fail(prop.Line, "property '" + head + "' has no properties");
            obj = p->GetObject(obj);
            if (obj == nullptr)
                Fail(prop.Line, "property '" + head + "' holds no object");
            begin = dot + 1;
        }
    }

    void AssignValue(TObject& obj, const TPropInfo& p, const TFormProperty& prop) {
        const TValue& v = prop.Value;
        if (p.Set == nullptr)
            Fail(prop.Line, "property '" + prop.Name + "' cannot be assigned");
        if (p.Kind == TPropKind::Event && v.kind == TValue::Kind::Ident &&
            Root.ClassType().FindMethod(v.Str) == nullptr)
            Fail(prop.Line, "unknown handler '" + v.Str + "'");
        bool ok = false;
        try {
            ok = p.Set(&obj, p, v, &Root);
        } catch (const EReadError&) {
            throw;
        } catch (const Exception& e) {
            // A setter that refuses the value (a position that does not fit, for instance).
            Fail(prop.Line, "property '" + prop.Name + "': " + e.Message());
        }
        if (ok)
            return;
        if (p.Kind == TPropKind::Event && v.kind == TValue::Kind::Ident)
            Fail(prop.Line, "handler '" + v.Str + "' does not suit '" + prop.Name + "'");
        if (v.kind == TValue::Kind::Ident)
            Fail(prop.Line, "unknown value '" + v.Str + "' for property '" + prop.Name + "'");
        Fail(prop.Line, "invalid value for property '" + prop.Name + "'");
    }
};

} // namespace

void ReadFormDefinition(TComponent& Root, const TClassInfo& Class, std::string_view Text,
                        std::string_view FileName) {
    const TFormObject tree = ParseFormDefinition(Text, FileName);
    TReader(Root, FileName).ReadRoot(tree, Class);
}

} // namespace lumo
