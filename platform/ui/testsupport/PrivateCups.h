#pragma once
// A private CUPS daemon for the tests that print through a queue: its own folder, its own Unix
// socket, file queues that write each job unchanged into a file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/rtl/testsupport/Command.h"

namespace private_cups {

namespace fs = std::filesystem;

// A private CUPS daemon in a folder of its own, on a Unix socket, stopped by its process id.
class TPrivateCups {
public:
  explicit TPrivateCups(const std::string& ADir) : FDir(ADir) {
    for (const char* sub : {"spool", "cache", "state", "log", "out", "etc/ppd"}) fs::create_directories(FDir + "/" + sub);
    // the daemon's helpers run as an unprivileged user: they must reach the folder and write the output
    for (const std::string& path : {fs::path(FDir).parent_path().string(), FDir}) fs::permissions(path, fs::perms(0755));
    fs::permissions(FDir + "/out", fs::perms(0777));
    Socket = FDir + "/cups.sock";
    std::ofstream(FDir + "/etc/cupsd.conf") << "Listen " << Socket << "\n"
                                               "LogLevel warn\nErrorLog " << FDir << "/log/error_log\n"
                                               "AccessLog " << FDir << "/log/access_log\n"
                                               "PageLog " << FDir << "/log/page_log\n"
                                               "DefaultAuthType None\nWebInterface No\nBrowsing Off\n"
                                               "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                               "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
    std::ofstream(FDir + "/etc/cups-files.conf") << "FileDevice Yes\nSystemGroup root\n"
                                                    "RequestRoot " << FDir << "/spool\nCacheDir " << FDir << "/cache\n"
                                                    "StateDir " << FDir << "/state\nServerRoot " << FDir << "/etc\n"
                                                    "TempDir " << FDir << "/spool\nErrorLog " << FDir << "/log/error_log\n"
                                                    "AccessLog " << FDir << "/log/access_log\nPageLog " << FDir
                                                 << "/log/page_log\n";
    FPid = fork();
    if (FPid == 0) {
      execl(Daemon(), "cupsd", "-f", "-c", (FDir + "/etc/cupsd.conf").c_str(), "-s",
            (FDir + "/etc/cups-files.conf").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 200 && !fs::exists(Socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~TPrivateCups() {
    if (FPid > 0) {
      kill(FPid, SIGTERM);
      waitpid(FPid, nullptr, 0);
    }
  }
  TPrivateCups(const TPrivateCups&) = delete;
  TPrivateCups& operator=(const TPrivateCups&) = delete;

  static const char* Daemon() { return "/usr/sbin/cupsd"; }
  // A raw queue passes its jobs through this filter unchanged.
  static const char* RawFilter() { return "/usr/lib/cups/filter/gziptoany"; }
  bool Running() const { return FPid > 0 && fs::exists(Socket) && waitpid(FPid, nullptr, WNOHANG) == 0; }
  std::string ErrorLog() const {
    std::ifstream in(FDir + "/log/error_log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A queue that writes each job unchanged into AFile, on APageSize paper ("A4" without margins or
  // "Letter" with a quarter inch left and right, half an inch at top and bottom); the default queue
  // with ADefault; its PPD's *LandscapeOrientation is ALandscape ("Plus90", "Minus90" or "Any").
  bool AddFileQueue(const std::string& AName, const std::string& AFile, const char* APageSize, bool ADefault,
                    const char* ALandscape = "Plus90") const {
    const std::string ppd = FDir + "/" + AName + ".ppd";
    std::ofstream(ppd) << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                          "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"ZELK.PPD\"\n"
                          "*Manufacturer: \"Zelk\"\n*Product: \"(PDF file)\"\n*ModelName: \"PDF file\"\n"
                          "*ShortNickName: \"PDF file\"\n*NickName: \"PDF file\"\n*PSVersion: \"(3010.000) 0\"\n"
                          "*LanguageLevel: \"3\"\n*ColorDevice: True\n*FileSystem: False\n*LandscapeOrientation: "
                       << ALandscape << "\n*cupsFilter: \"application/pdf 0 gziptoany\"\n"
                          "*OpenUI *PageSize: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: "
                       << APageSize << "\n*PageSize Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
                          "*PageSize A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
                          "*DefaultImageableArea: " << APageSize << "\n*ImageableArea Letter: \"18 36 594 756\"\n"
                          "*ImageableArea A4: \"0 0 595 842\"\n*DefaultPaperDimension: " << APageSize << "\n"
                          "*PaperDimension Letter: \"612 792\"\n*PaperDimension A4: \"595 842\"\n";
    const std::string media = std::string(APageSize) == "A4" ? "iso_a4_210x297mm" : "na_letter_8.5x11in";
    std::string command = "lpadmin -h " + Socket + " -p " + AName + " -E -v file://" + AFile + " -P " + ppd +
                          " -o media-default=" + media + " 2>&1";
    if (ADefault) command += " && lpadmin -h " + Socket + " -d " + AName + " 2>&1";
    const std::string out = RunCommand(command + "; echo \"exit $?\"").Output;
    const bool done = out.size() >= 7 && out.compare(out.size() - 7, 7, "exit 0\n") == 0;
    if (!done) ADD_FAILURE() << out;
    return done;
  }

  std::string Socket;

private:
  std::string FDir;
  pid_t FPid = -1;
};

}  // namespace private_cups

using private_cups::TPrivateCups;
