/*
 * Reads and writes transcripts as text with one JSON object per line: a header first, then one
 * line per step. ReadTranscript sends the first line that is not blank to ParseHeader and the
 * later ones to ParseStep; both throw LineFault, which becomes an error carrying the line's
 * number. PrintTranscript is the way back and leaves out some settings that hold their plain
 * value. A key added to a parser needs its counterpart in the printing code, or saving loses it.
 */
#include "app/transcript/Transcript.h"

#include <array>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/host/WholeFile.h"

namespace pulsereel {

namespace {

using Json = nlohmann::json;

// Read in both directions, by ParseState and StateName, so a new state needs one entry here and a
// larger array size.
constexpr std::array<std::pair<TranscriptState, std::string_view>, 5> kStateNames{{
    {TranscriptState::None, ""},
    {TranscriptState::Editor, "editor"},
    {TranscriptState::Composed, "composed"},
    {TranscriptState::Export, "export"},
    {TranscriptState::Player, "player"},
}};

/// A line that cannot be used, thrown while one line is read.
struct LineFault {
    // Shown to the user after the line number, so it names the key at fault.
    std::string message;
};

// Returns a reference into `object`, which has to outlive its use.
const Json& Member(const Json& object, const char* key, Json::value_t type) {
    const auto found = object.find(key);
    if (found == object.end()) throw LineFault{std::string("\"") + key + "\" is missing"};
    const bool number = type == Json::value_t::number_float;
    // The JSON library keeps integers and fractions as different types. Asking for number_float
    // therefore accepts any number, so a slide's value may be 1 as well as 0.5.
    if (number ? !found->is_number() : found->type() != type)
        throw LineFault{std::string("\"") + key + "\" has the wrong type"};
    return *found;
}

// A missing key gives `fallback`, unchecked; a key that is present must hold an integer within
// both bounds, which are included.
int WholeNumber(const Json& object, const char* key, int low, int high, int fallback) {
    if (!object.contains(key)) return fallback;
    const Json& value = object.at(key);
    // 90.0 is refused as a fraction even where 90 is allowed. An unsigned number too large for 64
    // signed bits turns negative in the conversion and fails the lower bound, as the bounds passed
    // here start at 0 or above.
    if (!value.is_number_integer() || value.get<std::int64_t>() < low || value.get<std::int64_t>() > high)
        throw LineFault{std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high)};
    return value.get<int>();
}

std::string StringMember(const Json& object, const char* key) { return Member(object, key, Json::value_t::string).get<std::string>(); }

TranscriptState ParseState(const std::string& name) {
    // None is skipped, so a step cannot name it; a step that waits for no state leaves "until"
    // out.
    for (const auto& [state, text] : kStateNames)
        if (state != TranscriptState::None && text == name) return state;
    throw LineFault{"no state \"" + name + "\" (editor, composed, export, player)"};
}

Transcript ParseHeader(const Json& line) {
    if (!line.is_object() || !line.contains("transcript")) throw LineFault{"the first line is not a transcript header"};
    // The version is compared before the other keys are read, so a transcript of another version
    // is reported as such and not by a key that differs.
    if (WholeNumber(line, "transcript", 0, std::numeric_limits<int>::max(), 0) != Transcript::kVersion)
        throw LineFault{"transcript version " + line.at("transcript").dump() + " is not known"};
    Transcript transcript;
    transcript.width = WholeNumber(line, "width", 90, TranscriptLimits::kMaxScreenSide, transcript.width);
    transcript.height = WholeNumber(line, "height", 160, TranscriptLimits::kMaxScreenSide, transcript.height);
    if (line.contains("seed")) {
        // The parser stores whole numbers of 0 and above as unsigned, so -1 and 1.5 both fail.
        // WholeNumber would not do, as it stops at the range of int.
        if (!line.at("seed").is_number_unsigned()) throw LineFault{"\"seed\" must be a whole number of at least 0"};
        transcript.seed = line.at("seed").get<std::uint64_t>();
    }
    if (line.contains("text")) transcript.text = StringMember(line, "text");
    if (line.contains("beatCuts")) {
        if (!line.at("beatCuts").is_boolean()) throw LineFault{"\"beatCuts\" must be true or false"};
        transcript.beatCuts = line.at("beatCuts").get<bool>();
    }
    return transcript;
}

// "until" and "frames" may go with any kind of step. Keys that are not looked up here are ignored,
// so a "value" beside a "tap" has no effect.
TranscriptStep ParseStep(const Json& line) {
    if (!line.is_object()) throw LineFault{"a step is a JSON object"};
    TranscriptStep step;
    step.frames = WholeNumber(line, "frames", 0, TranscriptLimits::kMaxFramesPerStep, 0);
    if (line.contains("until")) step.until = ParseState(StringMember(line, "until"));
    // Counts the kinds present: a line with both "tap" and "back" gives 2 and is refused, as is
    // one with none, so the last branch below can only be "expect".
    const int kinds = static_cast<int>(line.contains("send")) + static_cast<int>(line.contains("tap")) +
                      static_cast<int>(line.contains("slide")) + static_cast<int>(line.contains("back")) +
                      static_cast<int>(line.contains("expect"));
    if (kinds != 1) throw LineFault{"a step is exactly one of \"send\", \"tap\", \"slide\", \"back\" and \"expect\""};
    if (line.contains("send")) {
        const Json& message = Member(line, "send", Json::value_t::object);
        step.kind = TranscriptStep::Kind::Send;
        step.target = StringMember(message, "to");
        step.operation = StringMember(message, "op");
        step.argument = message.contains("arg") ? StringMember(message, "arg") : std::string();
    } else if (line.contains("tap")) {
        step.kind = TranscriptStep::Kind::Tap;
        step.target = StringMember(line, "tap");
    } else if (line.contains("slide")) {
        step.kind = TranscriptStep::Kind::Slide;
        step.target = StringMember(line, "slide");
        step.value = Member(line, "value", Json::value_t::number_float).get<float>();
    } else if (line.contains("back")) {
        // Without this check {"back": false} would count as a back step.
        if (line.at("back") != true) throw LineFault{"\"back\" must be true"};
        step.kind = TranscriptStep::Kind::Back;
    } else {
        step.kind = TranscriptStep::Kind::Expect;
        step.target = StringMember(line, "expect");
    }
    return step;
}

Json PrintStep(const TranscriptStep& step) {
    Json line = Json::object();
    // Left out when None, because ParseState would refuse the name on reading.
    if (step.until != TranscriptState::None) line["until"] = StateName(step.until);
    // 0 is what ParseStep assumes for a missing key.
    if (step.frames != 0) line["frames"] = step.frames;
    switch (step.kind) {
        case TranscriptStep::Kind::Send:
            line["send"] = {{"to", step.target}, {"op", step.operation}, {"arg", step.argument}};
            break;
        case TranscriptStep::Kind::Tap:
            line["tap"] = step.target;
            break;
        case TranscriptStep::Kind::Slide:
            line["slide"] = step.target;
            // The float is widened to double, so 0.1f is printed as 0.10000000149011612 and reads
            // back as the same float.
            line["value"] = step.value;
            break;
        case TranscriptStep::Kind::Back:
            line["back"] = true;
            break;
        case TranscriptStep::Kind::Expect:
            line["expect"] = step.target;
            break;
    }
    return line;
}

}  // namespace

std::string StateName(TranscriptState state) {
    for (const auto& [known, text] : kStateNames)
        if (known == state) return std::string(text);
    return {};
}

std::string PrintTranscript(const Transcript& transcript) {
    Json header = {{"transcript", Transcript::kVersion},
                   {"width", transcript.width},
                   {"height", transcript.height},
                   {"seed", transcript.seed}};
    // Written only when set, so that a transcript without a text stays apart from one with an
    // empty text.
    if (transcript.text) header["text"] = *transcript.text;
    if (transcript.beatCuts) header["beatCuts"] = true;
    // dump without an indent stays on one line and escapes line breaks inside strings, which keeps
    // the rule of one object per line.
    std::string out = header.dump() + "\n";
    for (const TranscriptStep& step : transcript.steps) out += PrintStep(step).dump() + "\n";
    return out;
}

// Stops at the first bad line and returns its number, counted from 1, in place of the steps read
// so far.
std::variant<Transcript, TranscriptError> ReadTranscript(std::istream& in) {
    std::optional<Transcript> transcript;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Blank lines are counted too, so the number matches what an editor shows.
        ++number;
        if (text.size() > TranscriptLimits::kMaxLineBytes) return TranscriptError{number, "the line is too long"};
        // The carriage return is in the set because getline leaves it on lines that end in CR LF.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            const Json line = Json::parse(text);
            if (!transcript) {
                transcript = ParseHeader(line);
            } else {
                // Tested before the step is added, so the list never grows past kMaxSteps; blank
                // lines and the header do not count towards it.
                if (transcript->steps.size() == TranscriptLimits::kMaxSteps)
                    return TranscriptError{number, "more than " + std::to_string(TranscriptLimits::kMaxSteps) + " steps"};
                transcript->steps.push_back(ParseStep(line));
            }
        } catch (const Json::exception&) {
            return TranscriptError{number, "not a JSON object"};
        } catch (const LineFault& fault) {
            return TranscriptError{number, fault.message};
        }
    }
    // Reached when the input is empty or blank throughout; the number is then that of the last
    // line read, or 0 when there was none.
    if (!transcript) return TranscriptError{number, "no transcript header"};
    return *transcript;
}

std::variant<Transcript, std::string> LoadTranscript(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return file.string() + ": cannot be read";
    auto read = ReadTranscript(in);
    // Gives messages of the form file:line: reason, while a file that does not open has no line to
    // name.
    if (const auto* error = std::get_if<TranscriptError>(&read))
        return file.string() + ":" + std::to_string(error->line) + ": " + error->message;
    return std::get<Transcript>(std::move(read));
}

std::optional<std::string> SaveTranscript(const Transcript& transcript, const std::filesystem::path& file) {
    // WriteWhole reports success as an empty string, which is turned into nullopt here, so a
    // caller can test the result as "there is an error".
    if (std::string error = WriteWhole(file, PrintTranscript(transcript)); !error.empty()) return error;
    return std::nullopt;
}

}  // namespace pulsereel
