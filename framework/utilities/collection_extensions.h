#pragma once
#include <vector>

#include "host/core/random.h"

namespace Ravlo {

class CollectionExtensions {
public:
    // Appends while the list holds fewer than maxCount items; otherwise items 1..maxCount-1
    // move one place down (the first is dropped) and item goes to index maxCount-1.
    template <class T>
    static void Push(std::vector<T>& list, T item, int maxCount) {
        if (maxCount <= 0) {
            return;
        }
        const auto limit = static_cast<std::size_t>(maxCount);
        if (list.size() < limit) {
            list.push_back(std::move(item));
            return;
        }
        for (std::size_t i = 1; i < limit; ++i) {
            list[i - 1] = std::move(list[i]);
        }
        list[limit - 1] = std::move(item);
    }

    // An item at a uniform random index in min..max-1 (max 0: the item count), or null when
    // that range holds no item.
    template <class T>
    static T* GetRandom(host::Random& random, std::vector<T>& list, int min = 0, int max = 0) {
        int index = -1;
        return GetRandom(random, list, index, min, max);
    }

    template <class T>
    static T* GetRandom(host::Random& random, std::vector<T>& list, int& index, int min, int max) {
        if (max == 0) {
            max = static_cast<int>(list.size());
        }
        index = -1;
        if (min < 0 || min >= max || static_cast<std::size_t>(max) > list.size()) {
            return nullptr;
        }
        index = random.Range(min, max);
        return &list[static_cast<std::size_t>(index)];
    }
};

}  // namespace Ravlo
