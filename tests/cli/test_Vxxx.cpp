// vxxx as a process against vxxx-sim on a pseudo-terminal: exit status, output, and what the
// instrument then holds.
#include "VxxxRun.h"
#include "instrument/LoggedRecords.h"
#include "sim/PanelPort.h"
#include "sim/ReplyText.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <regex>

namespace {

const std::regex kPcLogLine(R"(\d\d\.\d\d\.\d\d \d\d:\d\d:\d\d(;-?\d+\.\d{4}){9})");

std::string Ask(const Simulator& simulator, const std::string& poll) {
    PanelPort port(simulator.Link());
    return PanelPayload(port.Ask(PollFrame(poll))).value_or("");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(Vxxx, EachCommandPrintsWhatTheInstrumentReports) {
    Folder folder("vxxx-reports");
    Simulator simulator(folder, {"--records", "3"});
    const std::string port = "--port=" + simulator.Link();
    struct Case {
        std::vector<std::string> arguments;
        std::regex out;
    };
    const Case cases[] = {
        {{"status", port}, std::regex("model: V630\n(.*\n)*records: 3\n")},
        {{"status", "--json", port}, std::regex(R"(\{"model":"V630",.*"records":3\}\n)")},
        {{"read", "--count", "2", "--interval", "0.2", port}, std::regex("(.*\n){2}")},
        {{"read", "--json", "--mv", port},
         std::regex(R"(\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d","unit":"mV",)"
                    R"("cold_junction":[0-9.]+,"channels":\[([-0-9.]+,){7}[-0-9.]+\]\}\n)")},
        {{"channel", "0", port}, std::regex("channel: 0\ntype: PT100\nm: 1.0000\nc: 0.0000\n")},
        {{"outputs", "read", port}, std::regex("(0\\d,00,0\\d,   20,    1,    1, 0\n){8}")},
        {{"log", "download", port}, std::regex(R"(V630 \d{14}\.csv\n)")},
        {{port, "--timeout", "500", "status", "--attempts", "2"},
         std::regex("model: V630\n(.*\n)*")},
        {{"--help"}, std::regex("(.*\n)*Exit status: 0 done;(.*\n)*")},
    };
    for (const Case& c : cases) {
        const RunResult run = RunVxxx(folder, c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments[0] << run.err;
        EXPECT_TRUE(std::regex_match(run.out, c.out)) << c.arguments[0] << ":\n" << run.out;
        if (c.arguments[0] == "read" && c.arguments[1] == "--count") {
            for (const std::string& line : Lines(run.out)) {
                EXPECT_TRUE(std::regex_match(line, kPcLogLine)) << line;
            }
        }
    }
    const std::string downloaded =
        FileText(folder / Lines(RunVxxx(folder, {"log", "download", port}).out)[0]);
    EXPECT_EQ(Lines(downloaded).size(), 3u);
}

TEST(Vxxx, ChangesReachTheInstrumentAndAreReadBack) {
    Folder folder("vxxx-changes");
    Simulator simulator(folder, {"--records", "4"});
    const std::string port = "--port=" + simulator.Link();
    std::ofstream(folder / "table.txt") << "03,02,05,  -12,    3,    2, 1\r\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string poll;
        std::size_t from, to; // the field of the poll's reply
        std::string held;
    };
    const Case cases[] = {
        {{"config", "set", "--unit", "F", "--beep", "on", "--scan-interval", "5", "--log-interval",
          "3600"},
         "S",
         14,
         25,
         "0305********"},
        {{"clock", "set", "--date", "07/12/26", "--time", "14:05:09"}, "S", 2, 11, "2612071405"},
        {{"channel", "3", "--type", "K", "--m", "1.05", "--c", "-0.25"},
         "3",
         1,
         19,
         "301  1.0500 -0.2500"},
        {{"outputs", "write", "table.txt"}, "A03", 1, 30, "A03,02,05,  -12,    3,    2,01"},
        {{"log", "reset", "--yes"}, "S", 18, 21, "0000"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back(port);
        const RunResult run = RunVxxx(folder, arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments[0] << run.err;
        std::string held = Field(Ask(simulator, c.poll), c.from, c.to);
        // The flag's unrelated bits and the record count are the instrument's own.
        for (std::size_t i = 0; i < c.held.size() && i < held.size(); ++i) {
            held[i] = c.held[i] == '*' ? '*' : held[i];
        }
        EXPECT_EQ(held, c.held) << c.arguments[0];
    }
    EXPECT_EQ(Field(Ask(simulator, "S"), 22, 25), "0E10");
    EXPECT_EQ(std::stoi(Field(Ask(simulator, "S"), 14, 15), nullptr, 16) & 0x03, 0x03);
}

TEST(Vxxx, ARefusedValueSendsNothing) {
    Folder folder("vxxx-refused");
    Simulator simulator(folder, {});
    const std::string port = "--port=" + simulator.Link();
    std::ofstream(folder / "bad.txt") << "03,07,05,  -12,    3,    2, 1\r\n";
    const std::vector<std::vector<std::string>> cases = {
        {"config", "set", "--scan-interval", "11"},
        {"config", "set", "--log-interval", "4"},
        {"config", "set"},
        {"clock", "set", "--date", "31/02/26", "--time", "10:00:00"},
        {"channel", "3", "--m", "1.2"},
        {"channel", "3", "--c", "-0,25"},
        {"outputs", "write", "bad.txt"},
        {"read", "--interval", "0"},
        {"read", "--interval", "nan"},
        {"read", "--mqtt", "mqtt://meter:secret@localhost/plant"},
        {"read", "--mqtt", "mqtt://localhost/plant", "--mqtt-id", "oven+1"},
        {"read", "--mqtt", "mqtt://localhost/plant", "--mqtt-id", "caf\xE9"},
    };
    for (std::vector<std::string> arguments : cases) {
        arguments.push_back(port);
        const RunResult run = RunVxxx(folder, arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments[0] << " " << arguments[1];
        EXPECT_FALSE(run.err.empty());
    }
    // A table file without end is refused, not read until the memory runs out.
    EXPECT_EQ(RunVxxx(folder, {"outputs", "write", "/dev/zero", port}).exitCode, 4);
    EXPECT_EQ(simulator.Trace().find(" <- "), std::string::npos) << simulator.Trace();

    // A type the instrument's inputs do not have is refused once they are known.
    const RunResult run = RunVxxx(folder, {"channel", "0", "--type", "K", port});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(simulator.Trace().find("<- 04 02 43"), std::string::npos);
}

TEST(Vxxx, APortThatCannotBeUsedOrASilentInstrumentEndsTheRun) {
    Folder folder("vxxx-unavailable");
    const RunResult missing = RunVxxx(folder, {"status", "--port", "/dev/vxxx-none"});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.err.find("no such device"), std::string::npos) << missing.err;

    Simulator silent(folder, {"--silent", "1", "--silent-for", "60000"});
    for (const std::string command : {"status", "read"}) {
        const RunResult run = RunVxxx(
            folder, {command, "--port", silent.Link(), "--timeout", "400", "--attempts", "2"},
            std::chrono::seconds(10));
        EXPECT_EQ(run.exitCode, 1) << command;
        // Status: two attempts; read: three polls in a row, one attempt each.
        EXPECT_GE(run.took.count(), 750);
        EXPECT_LT(run.took.count(), 6000);
    }
}

TEST(Vxxx, SigtermDuringReadLeavesOnlyCompleteLines) {
    Folder folder("vxxx-sigterm");
    Simulator simulator(folder, {});
    Process reader({VXXX_PROGRAM, "read", "--count", "0", "--interval", "0.1", "-o", "log.csv",
                    "--port", simulator.Link()},
                   folder.Path().string(), {}, (folder / "out").string(),
                   (folder / "err").string());
    for (int i = 0; i < 300 && Lines(FileText(folder / "log.csv")).size() < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(reader.End(SIGTERM, std::chrono::seconds(3)), 0);
    const std::string log = FileText(folder / "log.csv");
    ASSERT_GE(Lines(log).size(), 4u);
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
    for (std::string line : Lines(log)) {
        line.pop_back(); // CR
        EXPECT_TRUE(std::regex_match(line, kPcLogLine)) << line;
    }
}

// Milliseconds of the day at the start of each trace line that holds `what`.
std::vector<long> TimesOf(const std::string& trace, const std::string& what) {
    std::vector<long> times;
    for (const std::string& line : Lines(trace)) {
        if (line.find(what) != std::string::npos) {
            times.push_back(
                ((std::stol(line.substr(0, 2)) * 60 + std::stol(line.substr(3, 2))) * 60 +
                 std::stol(line.substr(6, 2))) *
                    1000 +
                std::stol(line.substr(9, 3)));
        }
    }
    return times;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

TEST(Vxxx, AnUnattendedReadSaysWhenThePortIsLostAndBackAndPollsOn) {
    Folder folder("vxxx-unplugged");
    Simulator simulator(folder, {"--hangup-after", "2", "--return-after", "2"});
    Process reader(
        {VXXX_PROGRAM, "read", "--count", "0", "--interval", "0.5", "--port", simulator.Link()},
        folder.Path().string(), {}, (folder / "out").string(), (folder / "err").string());
    const auto pollsAfterReturn = [&] {
        const std::vector<long> serving = TimesOf(simulator.Trace(), " serving on ");
        const std::vector<long> polls = TimesOf(simulator.Trace(), "<- 04 54 05");
        return serving.size() < 2
                   ? std::vector<long>()
                   : std::vector<long>(std::upper_bound(polls.begin(), polls.end(), serving[1]),
                                       polls.end());
    };
    for (int i = 0; i < 500 && pollsAfterReturn().size() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(reader.End(SIGTERM, std::chrono::seconds(3)), 0);
    const std::string err = FileText(folder / "err");
    EXPECT_EQ(Count(err, "went away ("), 1u) << err; // and why
    EXPECT_EQ(Count(err, "is back"), 1u) << err;
    EXPECT_EQ(err.find("stopped answering"), std::string::npos) << err;
    const std::vector<long> after = pollsAfterReturn();
    ASSERT_FALSE(after.empty()) << simulator.Trace();
    EXPECT_LE(after.front() - TimesOf(simulator.Trace(), " serving on ").at(1), 5000);
    EXPECT_GE(Lines(FileText(folder / "out")).size(), 5u);
}

TEST(Vxxx, ADownloadWithDroppedRepliesNamesTheMissingRecords) {
    Folder folder("vxxx-drops");
    // Reply 1 answers the status poll, 2 record 1; replies 3 to 5 (record 2, asked three times)
    // are dropped, and the three replies of record 6 carry a wrong check byte.
    Simulator simulator(folder, {"--records", "8", "--drop", "3@3", "--corrupt-bcc", "3@6"});
    const RunResult run = RunVxxx(folder, {"log", "download", "-o", "log.csv", "--timeout", "700",
                                           "--port", simulator.Link()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("records not answered, not in the file: 2, 6"), std::string::npos)
        << run.err;
    const std::vector<std::string> lines = Lines(FileText(folder / "log.csv"));
    const std::vector<int> present{1, 3, 4, 5, 7, 8};
    ASSERT_EQ(lines.size(), present.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string reply = Ask(simulator, "D000" + std::to_string(present[i]));
        EXPECT_EQ(lines[i], LoggedRecords::RecordLine(reply, present[i], '.').value_or("?") + "\r");
    }
}

// A file written whole replaces the earlier one only with what was fetched, a stopped
// download's complete lines too, and leaves nothing beside it.
TEST(Vxxx, AFileWrittenWholeKeepsTheEarlierOneWhenNothingCame) {
    Folder folder("vxxx-kept");
    Folder v420Folder("vxxx-kept-v420");
    Folder unansweredFolder("vxxx-kept-unanswered");
    Folder stoppingFolder("vxxx-kept-stopping");
    const Simulator v420(v420Folder, {"--model", "V420"});
    const Simulator unanswered(unansweredFolder, {"--records", "3", "--drop", "100@2"});
    const Simulator stopping(stoppingFolder,
                             {"--records", "8", "--silent", "1@4", "--silent-for", "60000"});
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::size_t lines; // 0: the earlier file kept
    } cases[] = {
        {{"outputs", "read", "--port", v420.Link()}, 1, 0},
        {{"outputs", "read", "--port", "/dev/vxxx-none"}, 3, 0},
        {{"log", "download", "--timeout", "300", "--port", unanswered.Link()}, 1, 0},
        {{"log", "download", "--timeout", "300", "--port", stopping.Link()}, 1, 2},
    };
    for (const auto& c : cases) {
        std::ofstream(folder / "file.csv") << "earlier\r\n";
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"-o", "file.csv"});
        const RunResult run = RunVxxx(folder, arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << arguments[4] << run.err;
        const std::vector<std::string> lines = Lines(FileText(folder / "file.csv"));
        ASSERT_EQ(lines.size(), c.lines == 0 ? 1 : c.lines) << arguments[4];
        EXPECT_EQ(lines.front() == "earlier\r", c.lines == 0) << arguments[4];
        EXPECT_FALSE(fs::exists(folder / "file.csv.part"));
    }
}

// A stored port setting out of range, such as a cluster size no field can hold, falls back to
// its default: said once, and the readings come.
TEST(Vxxx, APortSettingOutOfRangeIsToldOnceAndItsDefaultUsed) {
    Folder folder("vxxx-settings");
    std::ofstream(folder / "Vxxx Control Panel.ini") << "[Comms]\nClusterSize=65536\n";
    const RunResult run =
        RunVxxx(folder, {"read", "--simulate", "V630", "--count", "2", "--interval", "0.2"},
                std::chrono::seconds(30), {"XDG_CONFIG_HOME=" + folder.Path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Lines(run.out).size(), 2u);
    const std::size_t told = run.err.find("ClusterSize=65536");
    EXPECT_NE(told, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("ClusterSize", told + 1), std::string::npos) << run.err;
}

} // namespace
