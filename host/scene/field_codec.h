/*
 * Maps C++ member types to scene data and back, and registers component and asset classes with the
 * tables that do it. The compiler picks a FieldCodec from a member's type, and lists, records and
 * inline assets recurse into their contents. A class names its members in Describe, where Fields
 * binds each to its codec behind untyped functions in a FieldTable. A registration object builds
 * that table when it is constructed, a record's table on first use. Component references take two
 * steps: the path is read at once and the target set later, so the object being filled must not
 * move in between.
 */
#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/scene/asset.h"
#include "host/scene/class_registry.h"
#include "host/scene/component.h"
#include "host/scene/enum_names.h"
#include "host/scene/field_table.h"
#include "host/scene/load_context.h"
#include "host/scene/node.h"
#include "host/scene/template.h"
#include "host/scene/template_library.h"

namespace host {

using Json = nlohmann::ordered_json;

// Declared ahead of its body because DescribedRecord needs the name, while the body itself needs
// the codecs that follow.
template <class T>
class Fields;

// A plain record that data can fill: it lists its fields in a static Describe.
template <class T>
concept DescribedRecord = requires(Fields<T>& fields) {
    T::Describe(fields);
};

// Declared here for the record codec, which calls it before DescribeFields and Fields are defined.
template <class T>
const FieldTable& RecordTable();

// How a value of type T is read from and written to scene data.
template <class T, class Enable = void>
struct FieldCodec;

// Takes JSON true and false alone, so 0, 1 and "true" are refused. As in the other codecs, the
// conversion after the check relies on context.Fail not returning.
template <>
struct FieldCodec<bool> {
    static const char* Name() { return "bool"; }
    static void Read(const Json& in, bool& out, LoadContext& context) {
        if (!in.is_boolean()) {
            context.Fail("expected true or false");
        }
        out = in.get<bool>();
    }
    static Json Write(bool value) { return value; }
};

// Bool is an integral type too, so it is excluded here; otherwise it would match this codec as
// well as its own.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* Name() { return "int"; }
    static void Read(const Json& in, T& out, LoadContext& context) {
        // This tests how the number was parsed, not its value: 3 is accepted, while 3.0 is held as
        // a floating-point number and refused.
        if (!in.is_number_integer()) {
            context.Fail("expected a whole number");
        }
        out = in.get<T>();
    }
    static Json Write(T value) { return value; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* Name() { return "float"; }
    static void Read(const Json& in, T& out, LoadContext& context) {
        // Whole numbers pass as well, so data may write 2 for 2.0.
        if (!in.is_number()) {
            context.Fail("expected a number");
        }
        out = in.get<T>();
    }
    static Json Write(T value) { return value; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static const char* Name() { return "enum"; }
    // A member's name ("Gold") or its number; saved data keeps the number, which Write gives.
    static void Read(const Json& in, T& out, LoadContext& context) {
        if (in.is_string()) {
            out = ByName(in.get_ref<const std::string&>(), context);
            return;
        }
        if (!in.is_number_integer()) {
            context.Fail("expected the name or number of an enumeration member");
        }
        out = static_cast<T>(in.get<std::underlying_type_t<T>>());
    }
    static Json Write(T value) { return static_cast<std::underlying_type_t<T>>(value); }

private:
    // Templates are read again at every instance, so the names are looked up by length first.
    struct Sized {
        std::string_view name;
        T member;
    };
    // Built once, on the first lookup for this enumeration. The views point at the characters of
    // the names in EnumNames and copy nothing, so those strings must live as long as the program
    // reads data.
    static const std::vector<Sized>& SizedNames() {
        static const std::vector<Sized> sized = [] {
            std::vector<Sized> out;
            for (const auto& [member, memberName] : EnumNames<T>::Members()) {
                out.push_back({memberName, member});
            }
            return out;
        }();
        return sized;
    }
    static T ByName(const std::string& name, const LoadContext& context) {
        for (const Sized& entry : SizedNames()) {
            if (entry.name.size() == name.size() && entry.name == name) {
                return entry.member;
            }
        }
        // Reached only when no name matched. An empty list means the enumeration has no names, so
        // the message asks for a number instead of listing members.
        const auto& members = EnumNames<T>::Members();
        if (members.empty()) {
            context.Fail("'" + name + "' is no member: this field takes a number");
        }
        std::string known;
        for (const auto& [member, memberName] : members) {
            known += (known.empty() ? "" : ", ") + std::string(memberName);
        }
        // No return follows, so this too depends on Fail leaving the function. With members None
        // and Stone, the text ends in "the members are None, Stone".
        context.Fail("'" + name + "' is no member; the members are " + known);
    }
};

template <>
struct FieldCodec<std::string> {
    static const char* Name() { return "string"; }
    static void Read(const Json& in, std::string& out, LoadContext& context) {
        if (!in.is_string()) {
            context.Fail("expected a string");
        }
        out = in.get_ref<const std::string&>();
    }
    static Json Write(const std::string& value) { return value; }
};

template <int N, glm::qualifier Q>
struct FieldCodec<glm::vec<N, float, Q>> {
    using Vec = glm::vec<N, float, Q>;
    static const char* Name() { return "vector"; }
    static void Read(const Json& in, Vec& out, LoadContext& context) {
        // The length must match exactly: a three-component vector takes [1, 0, 2.5] but neither
        // [1, 0] nor a fourth number.
        if (!in.is_array() || in.size() != static_cast<std::size_t>(N)) {
            context.Fail("expected an array of " + std::to_string(N) + " numbers");
        }
        for (int i = 0; i < N; ++i) {
            if (!in[static_cast<std::size_t>(i)].is_number()) {
                context.Fail("expected an array of " + std::to_string(N) + " numbers");
            }
            out[i] = in[static_cast<std::size_t>(i)].template get<float>();
        }
    }
    static Json Write(const Vec& value) {
        Json out = Json::array();
        for (int i = 0; i < N; ++i) {
            out.push_back(value[i]);
        }
        return out;
    }
};

template <>
struct FieldCodec<glm::quat> {
    static const char* Name() { return "rotation"; }
    static void Read(const Json& in, glm::quat& out, LoadContext& context);
    static Json Write(const glm::quat& value);
};

// Reading replaces the old contents rather than adding to them. Each item goes through the codec
// of its own type, so lists of lists and lists of records work without further code.
template <class T>
struct FieldCodec<std::vector<T>> {
    static const char* Name() { return "list"; }
    static void Read(const Json& in, std::vector<T>& out, LoadContext& context) {
        if (!in.is_array()) {
            context.Fail("expected an array");
        }
        out.clear();
        // Reserving the full size is more than a saving. A ComponentRef item leaves behind a
        // callback holding a reference to its slot, and a reallocation during this loop would
        // leave that reference dangling. For the same reason the list must not grow or move until
        // the callbacks have run.
        out.reserve(in.size());
        const std::string outer = context.field;
        for (std::size_t i = 0; i < in.size(); ++i) {
            // Extends the field's name with the index, so that item 2 of "stones" is read as
            // "stones[2]" and a list inside it as "stones[2][0]". The saved outer name is the base
            // for each item and is put back after the loop.
            context.field = outer + "[" + std::to_string(i) + "]";
            // The item is made with its defaults and then read in place, so a record that names
            // only some of its fields keeps the defaults of the rest.
            out.emplace_back();
            FieldCodec<T>::Read(in[i], out.back(), context);
        }
        context.field = outer;
    }
    static Json Write(const std::vector<T>& value) {
        // Starting from an explicit array makes an empty list come out as [], not as null, which
        // Read would refuse.
        Json out = Json::array();
        for (const auto& item : value) {
            out.push_back(FieldCodec<T>::Write(item));
        }
        return out;
    }
};

template <>
struct FieldCodec<NodeRef> {
    static const char* Name() { return "node"; }
    static void Read(const Json& in, NodeRef& out, LoadContext& context);
    static Json Write(const NodeRef& value);
};

// Reads a node path now and finds the node once the whole subtree exists; `assign` gets it
// (and the place the path came from, for its own errors).
void ReadNodePath(const Json& in, LoadContext& context,
                  std::function<void(Node&, const LoadContext&)> assign);

template <class T>
struct FieldCodec<ComponentRef<T>> {
    static const char* Name() { return "component"; }
    static void Read(const Json& in, ComponentRef<T>& out, LoadContext& context) {
        out = nullptr;
        // The callback captures the field itself by reference and runs after Read has returned, so
        // the object that holds the field must still exist at the same address. Until then the
        // reference stays empty.
        ReadNodePath(in, context, [&out](Node& node, const LoadContext& where) {
            T* component = node.GetComponent<T>();
            if (component == nullptr) {
                where.Fail("node '" + node.Name() + "' has no component of the field's class");
            }
            out = component;
        });
    }
    static Json Write(const ComponentRef<T>& value) {
        // An empty reference is written as null; otherwise the path is that of the node the
        // component sits on, matching what Read takes.
        return value ? Json(value->GetNode().Path()) : Json(nullptr);
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static const char* Name() { return "template"; }
    static void Read(const Json& in, TemplateRef& out, LoadContext& context);
    static Json Write(const TemplateRef& value);
};

// Accepts null, a class name, or an object with a class and optional fields. A bare class name
// gives the asset as its class creates it, with no fields read.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static const char* Name() { return "asset"; }
    // An asset is given inline: {"class": "GameConfig", "fields": {...}}, or by class name.
    static void Read(const Json& in, std::shared_ptr<T>& out, LoadContext& context) {
        out = nullptr;
        if (in.is_null()) {
            return;
        }
        const bool named = in.is_string();
        if (!named && !(in.is_object() && in.contains("class") && in["class"].is_string())) {
            context.Fail("expected an asset: {\"class\": ..., \"fields\": {...}}");
        }
        const std::string className =
            named ? in.get<std::string>() : in["class"].get<std::string>();
        const AssetClass* type = ClassRegistry::Instance().FindAsset(className);
        if (type == nullptr) {
            context.Fail("unknown asset class '" + className + "'");
        }
        std::shared_ptr<Asset> made = type->create();
        // The field takes its own class or one derived from it. The cast is checked because the
        // class name comes from data and may name an unrelated asset.
        out = std::dynamic_pointer_cast<T>(made);
        if (out == nullptr) {
            context.Fail("asset class '" + className + "' does not fit this field");
        }
        if (!named && in.contains("fields")) {
            // The address comes from the class's own object function, not from out: the table's
            // functions cast it back to the concrete class, whose address may differ from that of
            // the base the field points to.
            type->fields.ReadAll(type->object(*made), in["fields"], context);
        }
    }
    // Gives the class name without the field values, or "asset" when the registry has no entry for
    // the object's class.
    static Json Write(const std::shared_ptr<T>& value) {
        if (value == nullptr) {
            return nullptr;
        }
        const AssetClass* type = ClassRegistry::Instance().ClassOf(*value);
        return type != nullptr ? Json(type->name) : Json("asset");
    }
};

// A record nests by way of its own table. ReadAll sets the fields the data names, so the others
// keep the values they had before the read.
template <DescribedRecord T>
struct FieldCodec<T> {
    static const char* Name() { return "record"; }
    static void Read(const Json& in, T& out, LoadContext& context) {
        RecordTable<T>().ReadAll(&out, in, context);
    }
    static Json Write(const T& value) { return RecordTable<T>().WriteAll(&value); }
};

// Builds the field table of T; members may belong to a base class of T.
template <class T>
class Fields {
public:
    explicit Fields(FieldTable& table) : table(table) {}

    // Both C and M are deduced from the member pointer, and M selects the codec. A member whose
    // type has no codec therefore fails to compile here instead of failing at load.
    template <class C, class M>
    void Add(const char* name, M C::*member) {
        table.Add(Make(name, member));
    }

    // A string field holding a node tag that the class filters on (FieldInfo::nodeTag).
    template <class C>
    void AddTag(const char* name, std::string C::*member) {
        FieldInfo info = Make(name, member);
        info.nodeTag = true;
        table.Add(std::move(info));
    }

private:
    template <class C, class M>
    static FieldInfo Make(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the class or a base");
        FieldInfo info;
        info.name = name;
        info.typeName = FieldCodec<M>::Name();
        // The object must be the address of a T, converted to void* from a T*. It is cast to T
        // first and the member applied after, so a member of a base is found even where that base
        // does not start at T's address.
        info.read = [member](void* object, const Json& in, LoadContext& context) {
            FieldCodec<M>::Read(in, static_cast<T*>(object)->*member, context);
        };
        info.write = [member](const void* object) {
            return FieldCodec<M>::Write(static_cast<const T*>(object)->*member);
        };
        // For other member types inject stays empty, so it must be tested before it is called.
        if constexpr (IsAssetPointer<M>::value) {
            info.inject = [member](void* object, const std::shared_ptr<Asset>& value) {
                auto typed = std::dynamic_pointer_cast<typename M::element_type>(value);
                // A null value ends here as well as one of the wrong class: the field keeps what
                // it had, and the caller gets false.
                if (typed == nullptr) {
                    return false;
                }
                static_cast<T*>(object)->*member = std::move(typed);
                return true;
            };
        }
        return info;
    }

    // The general case is false; the specialisation below answers for shared pointers, and is true
    // when what they point to derives from Asset.
    template <class M>
    struct IsAssetPointer : std::false_type {};
    template <class E>
    struct IsAssetPointer<std::shared_ptr<E>> : std::is_base_of<Asset, E> {};

    FieldTable& table;
};

// A class without a usable Describe gets an empty table rather than a compile error, so components
// and assets with nothing to set can still be registered.
template <class T>
FieldTable DescribeFields() {
    FieldTable table;
    if constexpr (requires(Fields<T> & fields) { T::Describe(fields); }) {
        Fields<T> fields(table);
        T::Describe(fields);
    }
    return table;
}

template <class T>
const FieldTable& RecordTable() {
    // One table per record type, made at the first call and shared by later ones, since records
    // have no registry entry to keep it in.
    static const FieldTable table = DescribeFields<T>();
    return table;
}

// The constructor does all the work and the object holds nothing afterwards. It gathers what the
// registry needs to make and fill a T without knowing the type: a factory, a conversion to T's
// address and the field table.
template <class T>
struct ComponentRegistration {
    explicit ComponentRegistration(const char* name) {
        ComponentClass type;
        type.name = name;
        type.type = typeid(T);
        type.create = [] { return std::make_shared<T>(); };
        // Going through T* before void* gives exactly the address the field functions cast back
        // from; a Component* turned straight into void* could differ when T has several bases.
        type.object = [](Component& component) -> void* { return static_cast<T*>(&component); };
        type.fields = DescribeFields<T>();
        ClassRegistry::Instance().Register(std::move(type));
    }
};

// The counterpart for assets, which also gives the asset codec its factory and field table when
// data names the class.
template <class T>
struct AssetRegistration {
    explicit AssetRegistration(const char* name) {
        AssetClass type;
        type.name = name;
        type.type = typeid(T);
        type.create = [] { return std::make_shared<T>(); };
        type.object = [](Asset& asset) -> void* { return static_cast<T*>(&asset); };
        type.fields = DescribeFields<T>();
        ClassRegistry::Instance().Register(std::move(type));
    }
};

}  // namespace host

// Two levels are needed because ## joins its operands unexpanded. The outer macro lets __COUNTER__
// become a number first, so that several registrations in one source file get different variable
// names.
#define LAPIDARY_CONCAT_INNER(a, b) a##b
#define LAPIDARY_CONCAT(a, b) LAPIDARY_CONCAT_INNER(a, b)
// Makes a component class known to scene data under a name.
#define LAPIDARY_REGISTER_COMPONENT(Type, Name)                                      \
    namespace {                                                                      \
    const ::host::ComponentRegistration<Type> LAPIDARY_CONCAT(componentRegistration, \
                                                              __COUNTER__){Name};    \
    }
// Belongs in a source file at namespace scope. In a header, the unnamed namespace would give each
// including source file its own object, and each would register the same name again.
#define LAPIDARY_REGISTER_ASSET(Type, Name)                                                      \
    namespace {                                                                                  \
    const ::host::AssetRegistration<Type> LAPIDARY_CONCAT(assetRegistration, __COUNTER__){Name}; \
    }
