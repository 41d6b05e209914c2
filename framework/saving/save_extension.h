#pragma once
#include <optional>
#include <string>

#include "framework/saving/json_fields.h"
#include "host/store/key_value_store.h"

namespace Ravlo {

// The store operations on a whole record: the record is one compact JSON text under a key.
class SaveExtension {
public:
    // How a stored text was taken in.
    enum class LoadOutcome {
        Absent,      // no text under the key
        Merged,      // read into the record
        KeptAside,   // unreadable: moved aside, the record keeps its defaults
        Unprotected  // unreadable and could not be moved aside: it must not be saved over
    };

    template <JsonRecord T>
    static std::string ToJson(const T& value) {
        std::string text;
        text.reserve(512);
        JsonCodec<T>::Write(value, text);
        return text;
    }

    // Merges the text into value; on a fault value is left exactly as it was.
    template <JsonRecord T>
    static bool FromJson(const std::string& text, T& value, std::string& error) {
        SaveJson parsed = SaveJson::parse(text, nullptr, false);
        if (parsed.is_discarded()) {
            error = "not valid JSON";
            return false;
        }
        T merged = value;
        if (!JsonCodec<T>::Read(parsed, merged, "", error)) {
            return false;
        }
        value = std::move(merged);
        return true;
    }

    template <JsonRecord T>
    static void Save(host::KeyValueStore& store, const T& value, const std::string& id) {
        store.SetString(id, ToJson(value));
    }

    template <JsonRecord T>
    static T& Override(host::KeyValueStore& store, const std::string& id, T& value,
                       LoadOutcome* outcome = nullptr) {
        const LoadOutcome result = MergeStored(store, id, value);
        if (outcome != nullptr) {
            *outcome = result;
        }
        return value;
    }

    template <JsonRecord T>
    static T Load(host::KeyValueStore& store, const std::string& id, T defaultValue) {
        if (!store.HasKey(id)) {
            return defaultValue;
        }
        T loaded{};
        if (MergeStored(store, id, loaded) != LoadOutcome::Merged) {
            return defaultValue;
        }
        return loaded;
    }

private:
    template <JsonRecord T>
    static LoadOutcome MergeStored(host::KeyValueStore& store, const std::string& id, T& value) {
        if (!store.HasKey(id)) {
            return LoadOutcome::Absent;
        }
        const std::optional<std::string> text = store.GetString(id);
        std::string error = text ? std::string() : store.ReadFault(id);
        if (error.empty()) {
            error = "the file cannot be read";
        }
        if (text && FromJson(*text, value, error)) {
            return LoadOutcome::Merged;
        }
        // The record as it was before its latest save, when there is one that reads.
        T fallback = value;
        const std::optional<std::string> good = store.LastGood(id);
        std::string goodError;
        const bool recovered = good && FromJson(*good, fallback, goodError);
        const LoadOutcome kept = KeepAside(store, id, error, recovered);
        if (kept != LoadOutcome::KeptAside || !recovered) {
            return kept;
        }
        // Saved at once, so that the next start finds it under the record's own name.
        value = std::move(fallback);
        Save(store, value, id);
        return LoadOutcome::Merged;
    }

    // Moves an unreadable record out of the way before anything can be saved over it, with
    // one warning line naming where it went and what the game started with instead.
    static LoadOutcome KeepAside(host::KeyValueStore& store, const std::string& id,
                                 const std::string& error, bool lastGood);
};

}  // namespace Ravlo
