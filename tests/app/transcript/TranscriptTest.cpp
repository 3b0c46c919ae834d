// The transcript file: what is printed reads back as the same steps, and a
// file that cannot be played is refused at its line, with the reason.

#include <gtest/gtest.h>

#include <sstream>

#include "app/transcript/Transcript.h"

namespace pulsereel {
namespace {

// Fields not passed in, such as operation, argument and value, keep their defaults, so callers set
// them afterwards on the steps that need them.
TranscriptStep Step(TranscriptStep::Kind kind, std::string target, TranscriptState until = TranscriptState::None, int frames = 0) {
    TranscriptStep step;
    step.kind = kind;
    step.target = std::move(target);
    step.until = until;
    step.frames = frames;
    return step;
}

TEST(Transcript, PrintedStepsReadBackTheSame) {
    Transcript transcript;
    transcript.width = 360;
    transcript.height = 640;
    // This is 2^64 - 1, the largest 64-bit seed. A reader that went through a double would round
    // it to 2^64 and lose it.
    transcript.seed = 18446744073709551615ull;
    // The quotes and the line break must be escaped in print: a raw line break would split the
    // header over two lines and upset the count below.
    transcript.text = "Line \"one\"\nand two";
    transcript.beatCuts = true;
    TranscriptStep send = Step(TranscriptStep::Kind::Send, "CategoryManagement", TranscriptState::Editor);
    send.operation = "OnLoadUserData";
    // The argument is JSON itself, carried as a string inside a JSON line, so its quotes need a
    // second level of escaping; the space and the non-ASCII letter must survive as well.
    send.argument = R"({"sound":"/a b/ü.mp3"})";
    TranscriptStep slide = Step(TranscriptStep::Kind::Slide, "EditorCanvas/EditPanel/BeatSlider", TranscriptState::None, 2);
    // -12.5 has an exact float value, so the whole-transcript comparison at the end can use plain
    // equality.
    slide.value = -12.5f;
    transcript.steps = {send,
                        Step(TranscriptStep::Kind::Tap, "Panel/Scroll/Content/Entry#3/Frame/Selectable", TranscriptState::Composed, 18),
                        slide, Step(TranscriptStep::Kind::Back, "", TranscriptState::None, 3),
                        Step(TranscriptStep::Kind::Expect, "playerscreen", TranscriptState::Player)};
    const std::string printed = PrintTranscript(transcript);
    // One header and five steps make six line ends.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 6) << "one line each";
    std::istringstream in(printed);
    const auto read = ReadTranscript(in);
    // The streamed message is evaluated only when the assertion fails, so std::get does not throw
    // on a successful read.
    ASSERT_TRUE(std::holds_alternative<Transcript>(read)) << std::get<TranscriptError>(read).message;
    EXPECT_EQ(std::get<Transcript>(read), transcript);
}

TEST(Transcript, AFileThatCannotBePlayedIsRefusedAtItsLine) {
    const std::string header = R"({"transcript":1})" "\n";
    struct Case {
        std::string text;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"", 0, "no transcript header"},
        {R"({"tap":"A"})" "\n", 1, "the first line is not a transcript header"},
        {R"({"transcript":2})" "\n", 1, "transcript version 2 is not known"},
        {R"({"transcript":1,"width":20})" "\n", 1, "\"width\" must be a whole number from 90 to 8192"},
        {R"({"transcript":1,"seed":-1})" "\n", 1, "\"seed\" must be a whole number of at least 0"},
        {R"({"transcript":1,"beatCuts":1})" "\n", 1, "\"beatCuts\" must be true or false"},
        {header + "\n{\"tap\":\"A\"\n", 3, "not a JSON object"},
        {header + "[1]\n", 2, "a step is a JSON object"},
        {header + R"({"tap":"A","slide":"B","value":1})" "\n", 2,
         "a step is exactly one of \"send\", \"tap\", \"slide\", \"back\" and \"expect\""},
        {header + R"({"frames":2})" "\n", 2, "a step is exactly one of \"send\", \"tap\", \"slide\", \"back\" and \"expect\""},
        {header + R"({"slide":"B"})" "\n", 2, "\"value\" is missing"},
        {header + R"({"back":false})" "\n", 2, "\"back\" must be true"},
        {header + R"({"tap":7})" "\n", 2, "\"tap\" has the wrong type"},
        {header + R"({"send":{"to":"X"}})" "\n", 2, "\"op\" is missing"},
        {header + R"({"tap":"A","until":"later"})" "\n", 2, "no state \"later\" (editor, composed, export, player)"},
        {header + R"({"tap":"A","frames":1e9})" "\n", 2, "\"frames\" must be a whole number from 0 to 18000"},
        {header + R"({"tap":")" + std::string(70000, 'a') + "\"}\n", 2, "the line is too long"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        const auto read = ReadTranscript(in);
        ASSERT_TRUE(std::holds_alternative<TranscriptError>(read)) << c.message;
        EXPECT_EQ(std::get<TranscriptError>(read).line, c.line) << c.message;
        EXPECT_EQ(std::get<TranscriptError>(read).message, c.message);
    }
}

}  // namespace
}  // namespace pulsereel
