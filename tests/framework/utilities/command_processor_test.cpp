/*
 * Runs two commands that write to a shared log, then undoes them, so that the log alone shows when
 * each ran and in which order.
 */
#include "framework/utilities/command_processor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Noted : public Ravlo::ICommand {
public:
    Noted(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void Execute() override { log.push_back("do " + name); }
    void Undo() override { log.push_back("undo " + name); }

private:
    std::string name;
    // Held by reference, so the log must outlive the commands.
    std::vector<std::string>& log;
};

TEST(CommandProcessorTest, CommandsRunAtOnceAndAreUndoneOldestFirst) {
    std::vector<std::string> log;
    Ravlo::CommandProcessor processor(1);  // room for one is no limit
    processor.Process(std::make_shared<Noted>("A", log));
    processor.Process(std::make_shared<Noted>("B", log));
    processor.Undo();
    processor.Undo();
    // One undo more than there are commands: it adds nothing to the log.
    processor.Undo();
    EXPECT_EQ(log, (std::vector<std::string>{"do A", "do B", "undo A", "undo B"}));
}

}  // namespace
