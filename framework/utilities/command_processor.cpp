/*
 * Runs each command as it arrives and keeps it in a queue for undoing. Null commands are dropped
 * and undoing with an empty queue does nothing.
 */
#include "framework/utilities/command_processor.h"

namespace Ravlo {

CommandProcessor::CommandProcessor(int /*maxCount*/) {}

void CommandProcessor::Process(std::shared_ptr<ICommand> command) {
    if (command == nullptr) {
        return;
    }
    commands.push_back(command);
    command->Execute();
}

void CommandProcessor::Undo() {
    if (commands.empty()) {
        return;
    }
    // After A then B, the first Undo reverts A. The local pointer keeps the command alive once it
    // has left the queue.
    const std::shared_ptr<ICommand> oldest = commands.front();
    commands.pop_front();
    oldest->Undo();
}

}  // namespace Ravlo
