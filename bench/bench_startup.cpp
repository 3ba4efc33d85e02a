// Start-up benchmark of the offscreen game: the time from process start to the first presented
// frame (the game run with --offscreen --frames 1 --announce-first-frame, which prints a line
// once that frame is presented; teardown is not counted), measured in the same run
// against a minimal SDL program that opens the same software renderer and presents one frame,
// and the peak memory of the offscreen game (at its first frame and over the logo scene).
// Runs alternate between the two programs so that both see the same machine load.
//
// usage: bench_startup [--runs N]

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double milliseconds = 0;
    double peakMegabytes = 0;
    int status = -1;
};

Sample RunOnce(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> envText{"SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0) {
            envText.emplace_back(*e);
        }
    }
    std::vector<char*> envp;
    envp.reserve(envText.size() + 1);
    for (std::string& e : envText) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    Sample sample;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        std::cerr << "bench_startup: no pipe\n";
        return sample;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        posix_spawn_file_actions_destroy(&actions);
        std::cerr << "bench_startup: cannot start " << command[0] << '\n';
        return sample;
    }
    // The announcement is the first line; what follows is read and dropped so the child never blocks.
    std::string output;
    std::optional<std::chrono::steady_clock::time_point> presented;
    char buffer[256];
    for (ssize_t n = 0; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        output.append(buffer, static_cast<std::size_t>(n));
        if (!presented && output.find("first frame\n") != std::string::npos) {
            presented = std::chrono::steady_clock::now();
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&actions);
    if (!presented) {
        std::cerr << "bench_startup: " << command[0] << " did not announce its first frame\n";
        return sample;
    }
    sample.milliseconds = std::chrono::duration<double, std::milli>(*presented - start).count();
    sample.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    sample.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return sample;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int runs = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::cerr << "usage: bench_startup [--runs N]\n";
            return 2;
        }
    }
    const auto dataDir = std::filesystem::temp_directory_path() / ("zoodrop-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    const std::vector<std::string> game{ZOODROP_GAME_BINARY,      "--offscreen", "--frames",      "1",
                                        "--announce-first-frame", "--data-dir",  dataDir.string()};
    const std::vector<std::string> minimal{ZOODROP_MINIMAL_BINARY, "1440", "2560"};
    const std::vector<std::string> logoScene{ZOODROP_GAME_BINARY,      "--offscreen", "--frames",      "240",
                                             "--announce-first-frame", "--data-dir",  dataDir.string()};

    RunOnce(game); // warm the file cache for both
    RunOnce(minimal);
    std::vector<double> gameTimes;
    std::vector<double> minimalTimes;
    double firstFramePeak = 0;
    for (int i = 0; i < runs; ++i) {
        const Sample g = RunOnce(game);
        const Sample m = RunOnce(minimal);
        if (g.status != 0 || m.status != 0) {
            std::cerr << "bench_startup: a run failed (game " << g.status << ", minimal " << m.status << ")\n";
            std::filesystem::remove_all(dataDir);
            return 1;
        }
        gameTimes.push_back(g.milliseconds);
        minimalTimes.push_back(m.milliseconds);
        firstFramePeak = std::max(firstFramePeak, g.peakMegabytes);
    }
    const Sample whole = RunOnce(logoScene);
    std::filesystem::remove_all(dataDir);

    const double gameMs = Median(gameTimes);
    const double minimalMs = Median(minimalTimes);
    const double ratio = minimalMs > 0 ? gameMs / minimalMs : 0;
    const double peak = std::max(firstFramePeak, whole.peakMegabytes);
    std::printf("Process start to first presented frame, offscreen 1440x2560 (median of %d runs)\n", runs);
    std::printf("  zoodrop --offscreen              %7.1f ms\n", gameMs);
    std::printf("  minimal SDL program              %7.1f ms\n", minimalMs);
    std::printf("  ratio                            %7.2f   (target <= 1.50: %s)\n", ratio,
                ratio <= 1.5 ? "met" : "NOT met");
    std::printf("Peak memory, offscreen\n");
    std::printf("  to the first frame               %7.1f MB\n", firstFramePeak);
    std::printf("  through the logo scene (4 s)     %7.1f MB\n", whole.peakMegabytes);
    std::printf("  peak                             %7.1f MB (target <= 60: %s)\n", peak,
                peak <= 60 ? "met" : "NOT met");
    return 0;
}
