/*
 * The contract for work that can be run and reverted; the virtual destructor allows deletion
 * through this base.
 */
#pragma once

namespace Ravlo {

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
    virtual void Undo() = 0;
};

}  // namespace Ravlo
