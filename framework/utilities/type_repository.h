#pragma once
#include <map>
#include <memory>
#include <typeindex>

namespace Ravlo {

// One value per class, stored under the class it is given as.
template <class TValue>
class TypeRepository {
public:
    using Map = std::map<std::type_index, std::shared_ptr<TValue>>;

    TypeRepository() = default;
    explicit TypeRepository(Map dataBase) : dataBase(std::move(dataBase)) {}

    // Null when T has no value (or its value is not a T).
    template <class T>
    std::shared_ptr<T> Get() const {
        const auto found = dataBase.find(Key<T>());
        return found != dataBase.end() ? std::dynamic_pointer_cast<T>(found->second) : nullptr;
    }

    template <class T>
    bool HasType() const {
        return dataBase.count(Key<T>()) != 0;
    }

    template <class T>
    void TryCreateData(std::shared_ptr<T> data) {
        dataBase.emplace(Key<T>(), std::move(data));
    }

    template <class T>
    void OverrideData(std::shared_ptr<T> data) {
        const auto found = dataBase.find(Key<T>());
        if (found != dataBase.end()) {
            found->second = std::move(data);
        }
    }

    // The value is not compared: whatever T holds goes.
    template <class T>
    void Remove(const std::shared_ptr<T>& /*data*/) {
        dataBase.erase(Key<T>());
    }

    Map dataBase;

private:
    template <class T>
    static std::type_index Key() {
        return std::type_index(typeid(T));
    }
};

}  // namespace Ravlo
