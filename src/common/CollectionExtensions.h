#pragma once
#include <utility>

namespace game {

class CollectionExtensions {
public:
    // The zero-based position of the first element satisfying p_predicate, -1 when none does;
    // the sequence is walked once, in order.
    template <class Sequence, class Predicate>
    static int IndexOf(const Sequence& p_sequence, Predicate&& p_predicate) {
        int index = 0;
        for (const auto& element : p_sequence) {
            if (p_predicate(element))
                return index;
            ++index;
        }
        return -1;
    }
};

}  // namespace game
