/*
 * Checks the text form of the player record by itself, without an engine or a file. ToJson writes
 * a record as compact JSON, and FromJson merges such a text into an existing record or returns
 * false with an error. Records are mostly compared through their written text, so one string
 * covers all fields at once. Range limits play no part at this level.
 */
#include "framework/saving/save_extension.h"

#include <gtest/gtest.h>

#include "framework/data/player_data.h"

namespace {

using Ravlo::PlayerData;
using Ravlo::SaveExtension;

// The text of an untouched record; it changes whenever a field is added, renamed or moved.
constexpr const char* defaults =
    R"({"gameLaunch":false,"tutorial":0,"resources":[],"buildings":[],"assistants":[],)"
    R"("playerUpgrades":[],"startPack":0,"openObjectNumber":0})";

TEST(SaveExtensionTest, WritesEveryFieldCompactlyInDeclarationOrder) {
    EXPECT_EQ(SaveExtension::ToJson(PlayerData()), defaults);

    PlayerData record;
    record.gameLaunch = true;
    record.tutorial = 7;
    // A negative amount is written as it stands, since writing does not clamp.
    record.resources = {{ResourceType::Money, -15}};
    record.buildings = {{"Table \"1\"", 0}, {"Location_2", 250}};
    record.assistants = {{"Hall", "Loader"}};
    record.playerUpgrades = {2, 0, 1};
    record.startPack = 3;
    record.openObjectNumber = 12;
    EXPECT_EQ(SaveExtension::ToJson(record),
              R"({"gameLaunch":true,"tutorial":7,"resources":[{"Type":0,"Amount":-15}],)"
              R"("buildings":[{"Name":"Table \"1\"","Price":0},{"Name":"Location_2","Price":250}],)"
              R"("assistants":[{"buildingName":"Hall","assistantName":"Loader"}],)"
              R"("playerUpgrades":[2,0,1],"startPack":3,"openObjectNumber":12})");
}

TEST(SaveExtensionTest, NamesAreEscapedAndBadBytesReplacedSoTheTextAlwaysReadsBack) {
    PlayerData record;
    // The first name mixes control characters, a backslash and a valid two-byte UTF-8 letter. The
    // second ends in 0xff, which UTF-8 never uses, and 0xc3, which lacks its second byte.
    record.buildings = {{"Line\nTab\t\x01 \\ caf\xc3\xa9", 1}, {std::string("Shelf\xff\xc3"), 2}};
    const std::string text = SaveExtension::ToJson(record);
    EXPECT_NE(text.find("\"Name\":\"Line\\nTab\\t\\u0001 \\\\ caf\xc3\xa9\""), std::string::npos)
        << text;
    // Each bad byte turns into its own U+FFFD, the bytes ef bf bd, so two bad bytes give two
    // marks.
    EXPECT_NE(text.find("\"Name\":\"Shelf\xef\xbf\xbd\xef\xbf\xbd\""), std::string::npos) << text;
    PlayerData back;
    std::string error;
    ASSERT_TRUE(SaveExtension::FromJson(text, back, error)) << error;
    // Only the first name can equal its source, as the second was altered by the replacement.
    // Writing the result again must give the same text, so repeated saves do not drift.
    EXPECT_EQ(back.buildings[0].Name, record.buildings[0].Name);
    EXPECT_EQ(SaveExtension::ToJson(back), text);
}

TEST(SaveExtensionTest, ReadingMergesIntoTheRecord) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        // Missing keys keep their defaults (an older record without openObjectNumber).
        {R"({"tutorial":3,"startPack":2})",
         R"({"gameLaunch":false,"tutorial":3,"resources":[],"buildings":[],"assistants":[],)"
         R"("playerUpgrades":[],"startPack":2,"openObjectNumber":0})"},
        // Keys the record does not have are ignored, at every level.
        {R"({"coins":5,"resources":[{"Type":0,"Amount":5,"Bonus":1}]})",
         R"({"gameLaunch":false,"tutorial":0,"resources":[{"Type":0,"Amount":5}],"buildings":[],)"
         R"("assistants":[],"playerUpgrades":[],"startPack":0,"openObjectNumber":0})"},
        // A short upgrade list is read as it stands; filling it up is the movement system's job.
        {R"({"playerUpgrades":[2]})",
         R"({"gameLaunch":false,"tutorial":0,"resources":[],"buildings":[],"assistants":[],)"
         R"("playerUpgrades":[2],"startPack":0,"openObjectNumber":0})"},
        // A nested record missing a key keeps that key's default.
        {R"({"buildings":[{"Name":"Table"}]})",
         R"({"gameLaunch":false,"tutorial":0,"resources":[],"buildings":[{"Name":"Table","Price":0}],)"
         R"("assistants":[],"playerUpgrades":[],"startPack":0,"openObjectNumber":0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerData record;
        std::string error;
        ASSERT_TRUE(SaveExtension::FromJson(c.text, record, error)) << error;
        EXPECT_EQ(SaveExtension::ToJson(record), c.expected);
    }

    PlayerData filled;
    // Two entries against one in the text: merging element by element would leave the second
    // behind, with Amount 1.
    filled.resources = {{ResourceType::Money, 9}, {ResourceType::Money, 1}};
    std::string error;
    ASSERT_TRUE(SaveExtension::FromJson(R"({"resources":[{"Amount":4}]})", filled, error));
    ASSERT_EQ(filled.resources.size(), 1u);  // a list is replaced as a whole
    EXPECT_EQ(filled.resources[0].Amount, 4);
}

// FromJson either takes the whole text or changes nothing. The error gives the path to the faulty
// value, with the index inside a list, as in 'resources[0].Amount'.
TEST(SaveExtensionTest, AFaultyTextNamesTheFieldAndLeavesTheRecordUntouched) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Numbers are not bent to fit: 2.5 is not cut to 2, and 4294967296, which is 2 to the 32nd and
    // would wrap to 0 in 32 bits, is refused. In the last text a valid tutorial comes before the
    // fault, which shows that fields already read are not kept.
    const Case cases[] = {
        {R"({"tutorial":)", "not valid JSON"},
        {"", "not valid JSON"},
        {"[1,2]", "expected a JSON object"},
        {R"({"tutorial":"3"})", "field 'tutorial'"},
        {R"({"gameLaunch":1})", "field 'gameLaunch'"},
        {R"({"startPack":2.5})", "field 'startPack'"},
        {R"({"openObjectNumber":4294967296})", "field 'openObjectNumber'"},
        {R"({"resources":{}})", "field 'resources'"},
        {R"({"resources":[{"Type":0,"Amount":null}]})", "field 'resources[0].Amount'"},
        {R"({"assistants":[{"buildingName":7}]})", "field 'assistants[0].buildingName'"},
        {R"({"tutorial":2,"playerUpgrades":[1,true]})", "field 'playerUpgrades[1]'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerData record;
        // 5 differs from the default 0 and from the values in the texts, so both a reset and a
        // partial read would be noticed.
        record.tutorial = 5;
        std::string error;
        EXPECT_FALSE(SaveExtension::FromJson(c.text, record, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(record.tutorial, 5);
        EXPECT_TRUE(record.playerUpgrades.empty());
    }
}

}  // namespace
