// zoodrop-sim: the board rules headless on a jumping clock. See tools/sim/README.md.

#include "SimRun.h"
#include "platform/io/FileSizeSignal.h"
#include "rules/Replay.h"
#include "state/ClsGameCom.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// A command ran to its end and its answer was no: a replay that does not follow from its moves, or
// a CheckFailure caught in main.
constexpr int ExitCheckFailed = 1;
// Covers more than bad arguments: main returns it for every other std::exception too, such as a
// file that cannot be opened, and Verify returns it for a replay from newer rules.
constexpr int ExitUsage = 2;

// Printed only after a std::invalid_argument; other errors show just their message.
const char* const Usage =
    "usage: zoodrop-sim play [--games N] [--policy random|greedy] [--seed S] [--check] [--store] [--data-dir DIR]\n"
    "       zoodrop-sim replay SCRIPT.json [--seed S] [--check] [--data-dir DIR]\n"
    "       zoodrop-sim verify REPLAY\n"
    "       zoodrop-sim export DATA_DIR\n";

// Binary mode keeps the bytes as stored, with no line-end translation. An empty file gives an
// empty string; only a failed open throws.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replays a replay file on the model: exit 0 when its score and board follow from its moves,
// 1 when they do not, 2 when the file is no replay or needs later rules.
int Verify(const std::string& path) {
    const Replay replay = Replay::Decode(ReadText(path));
    // Tested before the moves are replayed, since this build's rules cannot judge a game played
    // under later ones. An equal or older version goes on to Replay::Verify.
    if (replay.rulesVersion > BoardRules::RulesVersion) {
        std::cerr << "zoodrop-sim: " << path << " was played under rules version " << replay.rulesVersion
                  << "; this build knows rules up to version " << BoardRules::RulesVersion << '\n';
        return ExitUsage;
    }
    const Replay::Verdict verdict = Replay::Verify(replay);
    std::cout
        << nlohmann::ordered_json{{"replay", path}, {"follows", verdict.follows}, {"message", verdict.message}}.dump()
        << '\n';
    return verdict.follows ? EXIT_SUCCESS : ExitCheckFailed;
}

// The game in progress in a data folder (its game log) as a replay file on stdout.
int Export(const std::string& dataDirectory) {
    const SaveFiles files(dataDirectory + "/Data", false);
    const SaveFiles::Result<GameLog> log = files.ReadGameLog();
    // log.value is read only past this test. A failure leaves as an exception, so stdout carries
    // nothing but the replay and can be redirected to a file.
    if (log.outcome != SaveFiles::Outcome::Loaded) {
        throw std::runtime_error("no readable game log in " + dataDirectory + "/Data" +
                                 (log.message.empty() ? "" : ": " + log.message));
    }
    std::cout << Replay::Encode(Replay::Record(log.value->seed, log.value->moves));
    return EXIT_SUCCESS;
}

// A folder for the saves that is removed at the end, in memory where the system offers it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            auto candidate = base / ("zoodrop-sim-" + std::to_string(random()));
            // create_directory returns false when the folder already exists, so path_ is set only
            // to a folder this object made itself. That matters because the destructor deletes
            // everything under path_. A taken name costs one of the 100 attempts.
            if (std::filesystem::create_directory(candidate)) {
                path_ = candidate;
            }
        }
        if (path_.empty()) {
            throw std::runtime_error("cannot create a temporary folder in " + base.string());
        }
    }
    ~TemporaryFolder() {
        // The error_code overload keeps remove_all from throwing out of a destructor, which would
        // end the program while another exception is unwinding.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// An empty dataDirectory makes Run create a temporary folder. The fixed default seed gives runs
// without --seed the same starting seed.
struct CommonOptions {
    std::string dataDirectory;
    std::uint64_t seed = 1;
    bool check = false;
};

// Moves i onto the value, so the caller's loop steps past it. With play --seed 7 and i at 1, it
// returns "7" and leaves i at 2.
std::string ValueOf(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) {
        throw std::invalid_argument(args[i] + " needs a value");
    }
    return args[++i];
}

// Reads the options both commands share; returns false for an option it does not know.
bool ReadCommon(const std::vector<std::string>& args, std::size_t& i, CommonOptions& common) {
    if (args[i] == "--check") {
        common.check = true;
    } else if (args[i] == "--seed") {
        // Text that is no number makes stoull throw std::invalid_argument, which main answers with
        // the usage; a number too large throws std::out_of_range, which gets the message alone.
        common.seed = std::stoull(ValueOf(args, i));
    } else if (args[i] == "--data-dir") {
        common.dataDirectory = ValueOf(args, i);
    } else {
        return false;
    }
    return true;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) {
        throw std::invalid_argument("no command");
    }
    // These two take exactly one argument and no options, and return before any save folder is set
    // up.
    if (args[0] == "verify" || args[0] == "export") {
        if (args.size() != 2) {
            throw std::invalid_argument(args[0] + " needs one file or folder");
        }
        return args[0] == "verify" ? Verify(args[1]) : Export(args[1]);
    }
    CommonOptions common;
    PlayOptions play;
    ReplayOptions replay;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (ReadCommon(args, i, common)) {
            continue;
        }
        if (args[0] == "play" && args[i] == "--games") {
            play.games = std::stoi(ValueOf(args, i));
        } else if (args[0] == "play" && args[i] == "--policy") {
            play.policy = ValueOf(args, i);
        } else if (args[0] == "play" && args[i] == "--store") {
            // rfind with position 0 tests only the start of the argument. The first one without
            // leading dashes becomes the script; a second finds script filled and is rejected as
            // unknown.
            play.store = true;
        } else if (args[0] == "replay" && replay.script.empty() && args[i].rfind("--", 0) != 0) {
            replay.script = args[i];
        } else {
            throw std::invalid_argument("unknown argument " + args[i]);
        }
    }
    // Declared at function level so that the folder outlives the play or replay below. It is
    // removed on return and also when an exception passes through, since main catches it. A folder
    // given with --data-dir is left in place.
    std::optional<TemporaryFolder> temporary;
    if (common.dataDirectory.empty()) {
        temporary.emplace();
        common.dataDirectory = temporary->Path();
    }
    // Thousands of saves into a scratch folder need not survive a power cut.
    ClsGameCom::SyncWrites = false;
    if (args[0] == "play") {
        play.seed = common.seed;
        play.check = common.check;
        SimRun::Play(common.dataDirectory, play, std::cout);
    } else if (args[0] == "replay") {
        if (replay.script.empty()) {
            throw std::invalid_argument("replay needs a script");
        }
        replay.seed = common.seed;
        replay.check = common.check;
        SimRun::Replay(common.dataDirectory, replay, std::cout);
    } else {
        throw std::invalid_argument("unknown command " + args[0]);
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    FileSizeSignal::Ignore(); // a stored game past the file-size limit is a logged failure
    // Skips the program name, so args[0] is the command.
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Run(args);
    } catch (const CheckFailure& failure) {
        // Results already written come out ahead of the failure message.
        std::cout.flush();
        std::cerr << "check failed: " << failure.what() << '\n';
        // std::invalid_argument derives from std::exception, so its handler must stay above the
        // general one or the usage would not be printed.
        return ExitCheckFailed;
    } catch (const std::invalid_argument& error) {
        std::cerr << "zoodrop-sim: " << error.what() << '\n' << Usage;
        return ExitUsage;
    } catch (const std::exception& error) {
        std::cerr << "zoodrop-sim: " << error.what() << '\n';
        return ExitUsage;
    }
}
