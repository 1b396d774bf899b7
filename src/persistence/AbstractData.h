#pragma once
// A data object that turns its public fields into a snapshot (a map from field name to value,
// in declared order) and binds a snapshot back into them, converting values as needed.
//
// The fields are those of the concrete class's field table (platform/Reflection.h); derive
// through ReflectedData so that one table drives both directions:
//
//   class Settings : public ReflectedData<Settings> {
//   public:
//       int lives = 3;
//       std::vector<float> speeds;
//       static constexpr auto Fields() {
//           return std::make_tuple(platform::Field("lives", &Settings::lives),
//                                  platform::Field("speeds", &Settings::speeds));
//       }
//   };
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/InjectableBehaviour.h"
#include "persistence/DataCast.h"
#include "platform/Json.h"

namespace game {

class AppController;

class AbstractData : public Injectable<AppController> {
public:
    // A JSON object from field name to value.
    using Snapshot = platform::Json;

    // One entry per public field, in declared order; records become maps of their fields.
    virtual Snapshot GetSnapshot() const = 0;
    // Sets every field whose name is a key of the snapshot:
    // 1. a list value: a list field gets CastList of its elements;
    // 2. a map value: a dictionary field gets CastDictionary of it, a record field CastObject;
    // 3./4. a single value into a list field: a one-element list;
    // 5. anything else: the value converted to the field's type.
    // A field that fails logs "Unable to bind data types for <object> at property <name>
    // Type found: <value type> Type expected: <field type>" and keeps its value.
    virtual void BindFromSnapshot(const Snapshot& p_snapshot) = 0;

    // The object's text form in messages: its class's full name.
    virtual std::string ToString() const;
    // Its class's short name (the text after the last '.').
    std::string ShortClassName() const;

    // Value converters of the binding (they throw CastError on a value that does not fit).
    template <class T>
    static T CastObject(const platform::Json& p_object) {
        return binding::CastObject<T>(p_object);
    }
    template <class T>
    static std::vector<T> CastList(const platform::Json& p_list) {
        return binding::CastList<T>(p_list);
    }
    // C++ keeps arrays of any length in a vector too.
    template <class T>
    static std::vector<T> CastArray(const platform::Json& p_list) {
        return binding::CastList<T>(p_list);
    }
    template <class T>
    static std::map<std::string, T> CastDictionary(const platform::Json& p_dict) {
        return binding::CastDictionary<T>(p_dict);
    }

protected:
    // The storage key declared on the object's exact class (see ReferencePath); empty when it
    // declares none.
    virtual std::string_view DeclaredReferencePath() const { return {}; }
};

// Declares the storage key of a remote data class. It belongs to exactly the class named in
// its argument, so a derived class does not inherit it:
//
//   static constexpr ReferencePath<Progress> referencePath{"Progress"};
template <class T>
struct ReferencePath {
    std::string_view path;
};

// Implements the snapshot and the binding of Derived over its field table.
template <class Derived, class Base = AbstractData>
class ReflectedData : public Base {
public:
    using Base::Base;

    AbstractData::Snapshot GetSnapshot() const override {
        return platform::ToJson(static_cast<const Derived&>(*this));
    }
    void BindFromSnapshot(const AbstractData::Snapshot& p_snapshot) override {
        binding::Bind(static_cast<Derived&>(*this), p_snapshot, this->ToString());
    }

protected:
    std::string_view DeclaredReferencePath() const override {
        if constexpr (requires { Derived::referencePath; }) {
            if constexpr (std::is_same_v<std::remove_cv_t<decltype(Derived::referencePath)>,
                                         ReferencePath<Derived>>)
                return Derived::referencePath.path;
        }
        return {};
    }
};

}  // namespace game
