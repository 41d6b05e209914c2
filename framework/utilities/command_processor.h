#pragma once
#include <deque>
#include <memory>

#include "framework/utilities/i_command.h"

namespace Ravlo {

// Runs commands and undoes them oldest first.
class CommandProcessor {
public:
    // maxCount is only a size hint, not a limit.
    explicit CommandProcessor(int maxCount = 0);

    void Process(std::shared_ptr<ICommand> command);
    void Undo();

    std::deque<std::shared_ptr<ICommand>> commands;
};

}  // namespace Ravlo
