// The command line, run as the built program with no terminal anywhere: --help and --version,
// usage errors, the directory argument, and how export and import report failures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files_util.h"
#include "program.h"
#include "scratch_dir.h"

namespace traxelon {
namespace {

namespace fs = std::filesystem;
using testing::run_traxelon;

// The editor's own complaint when it is started without a terminal: whoever gets it has reached
// the editor.
constexpr const char* kNeedsTerminal = "terminal";

TEST(CommandLine, HelpAndVersionNeedNoTerminal) {
  for (const char* help : {"--help", "-h", "--he"}) {
    const auto r = run_traxelon({help});
    EXPECT_EQ(r.status, 0) << help;
    EXPECT_EQ(r.out.rfind("Usage: traxelon [--keyboard] [DIRECTORY]\n", 0), 0u) << help;
    EXPECT_TRUE(r.err.empty()) << r.err;
    // Every form and option is documented.
    for (const char* form :
         {"export", "import", "--format=FORMAT", "--theme=THEME", "--output=FILE",
          "--output-dir=DIRECTORY", "--keyboard", "--version", "Exit status"})
      EXPECT_NE(r.out.find(form), std::string::npos) << form;
  }
  for (const char* version : {"--version", "-V"}) {
    const auto r = run_traxelon({version});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "traxelon 1.0\n");
    EXPECT_TRUE(r.err.empty());
  }
  // After a command word, --help still helps; the help fits an 80-column terminal.
  const auto r = run_traxelon({"export", "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, run_traxelon({"--help"}).out);
  size_t start = 0;
  for (size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << r.out.substr(start, end - start);
}

struct UsageCase {
  std::vector<std::string> args;
  const char* complaint;  // the first line on standard error
};

TEST(CommandLine, UsageErrorsComplainInOneLineAndEndWithTwo) {
  const UsageCase cases[] = {
      {{"--bogus"}, "traxelon: unknown option '--bogus'"},
      {{"-x"}, "traxelon: unknown option '-x'"},
      {{"--help=yes"}, "traxelon: option '--help' takes no value"},
      {{"one", "two"}, "traxelon: unexpected argument 'two'"},
      {{"export", "--format"}, "traxelon: option '--format' needs a value"},
      {{"export", "-f"}, "traxelon: option '-f' needs a value"},
      {{"export", "--format=pdf"},
       "traxelon: unknown format 'pdf' (choose text, unicode, svg or markdown)"},
      {{"export", "--format=svg", "--theme=dark"},
       "traxelon: unknown theme 'dark' (choose paper or screen)"},
      {{"export", "--theme=screen"}, "traxelon: option '--theme' applies to --format=svg only"},
      {{"export", "--annotate"}, "traxelon: option '--annotate' applies to --format=svg only"},
      {{"export", "--output=x", "a", "b"},
       "traxelon: option '--output' applies to one DIRECTORY only"},
      {{"export", "--output-dir=x"}, "traxelon: unknown option '--output-dir'"},
      {{"import"}, "traxelon: import needs the FILE to read"},
      {{"import", "a", "b"}, "traxelon: unexpected argument 'b'"},
      {{"import", "--format=svg", "a"}, "traxelon: unknown option '--format'"},
      {{"--bad\x1b[2J"}, "traxelon: unknown option '--bad?[2J'"},  // no escape reaches a terminal
      {{"--keyboard=yes"}, "traxelon: option '--keyboard' takes no value"},
      {{"--keyboard", "check"}, "traxelon: option '--keyboard' is for the editor, not for check"},
      {{"check", "--keyboard"}, "traxelon: unknown option '--keyboard'"},
  };
  for (const UsageCase& c : cases) {
    const auto r = run_traxelon(c.args);
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string(c.complaint) + "\nTry 'traxelon --help'.\n");
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(CommandLine, TheEditorStartsInTheDirectoryItIsGiven) {
  testing::ScratchDir scratch;
  fs::create_directory(fs::path(scratch.path()) / "export");
  // With no terminal the editor itself complains (status 1), after the directory was taken; a
  // directory named like a command word is given with a slash.
  for (const std::vector<std::string>& args : {std::vector<std::string>{scratch.path()},
                                               {"./export"},
                                               {},
                                               {"--keyboard", scratch.path()},
                                               {scratch.path(), "--key"}}) {
    const auto r = run_traxelon(args, {.cwd = scratch.path()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(kNeedsTerminal), std::string::npos) << r.err;
  }
  // A directory that is not there, or not a directory: status 2 before the terminal is tried.
  testing::write_bytes(fs::path(scratch.path()) / "plain", "x");
  const struct {
    std::string dir, reason;
  } bad[] = {{scratch.path() + "/missing", "No such file or directory"},
             {scratch.path() + "/plain", "Not a directory"},
             {"", "No such file or directory"}};
  for (const auto& b : bad) {
    const auto r = run_traxelon({b.dir});
    EXPECT_EQ(r.status, 2) << b.dir;
    EXPECT_EQ(r.err, "traxelon: cannot edit in '" + b.dir + "': " + b.reason + "\n");
  }
  // "help" and "version" that are no directory were meant as options.
  for (const char* word : {"help", "version"}) {
    const auto r = run_traxelon({word}, {.cwd = scratch.path()});
    EXPECT_EQ(r.status, 2) << word;
    EXPECT_EQ(r.err, "traxelon: cannot edit in '" + std::string(word) +
                         "': No such file or directory; options start with --, as in --" + word +
                         "\nTry 'traxelon --help'.\n");
    EXPECT_TRUE(r.out.empty());
  }
  fs::create_directory(fs::path(scratch.path()) / "help");  // one that is a directory is edited
  const auto r = run_traxelon({"help"}, {.cwd = scratch.path()});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find(kNeedsTerminal), std::string::npos) << r.err;
}

TEST(CommandLine, ExportTellsWhichFileItCouldNotReadOrWrite) {
  testing::ScratchDir scratch;
  const fs::path dir = scratch.path();
  // No traxelon.txt: unlike Load, an error.
  auto r = run_traxelon({"export", dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "traxelon: cannot read '" + (dir / "traxelon.txt").string() +
                       "': No such file or directory\n");
  EXPECT_TRUE(r.out.empty());

  // A picture without a data file exports; the output file is written, a directory refused.
  testing::write_bytes(dir / "traxelon.txt", "  R1" + std::string(71, ' ') + "\r\n");
  r = run_traxelon({"export", "--output=out.txt"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(testing::read_bytes(dir / "out.txt"), "  R1\n");
  fs::create_directory(dir / "sub");
  r = run_traxelon({"export", "-o", "sub"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "traxelon: cannot write 'sub': Is a directory\n");
  // The pair's own files are never replaced by an export of it.
  const std::string picture = testing::read_bytes(dir / "traxelon.txt");
  r = run_traxelon({"export", "-o", "./traxelon.txt"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "traxelon: cannot write './traxelon.txt': it is a file of the pair being exported\n");
  EXPECT_EQ(testing::read_bytes(dir / "traxelon.txt"), picture);
  // Nor is the data file the pair lacks made from it, by any name for its place.
  for (const char* name : {"traxelon.dat", "sub/../traxelon.dat"}) {
    r = run_traxelon({"export", "-o", name}, {.cwd = dir.string()});
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.err, "traxelon: cannot write '" + std::string(name) +
                         "': it is a file of the pair being exported\n");
    EXPECT_FALSE(fs::exists(dir / "traxelon.dat")) << name;
  }
  // "-" is standard output; a full disk is reported, not taken for success.
  r = run_traxelon({"export", "-o", "-"}, {.cwd = dir.string()});
  EXPECT_EQ(r.out, "  R1\n");
  r = run_traxelon({"export", "-o", "/dev/full"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "traxelon: cannot write '/dev/full': No space left on device\n");
}

TEST(CommandLine, ExportOfSeveralDirectoriesWritesOneAfterTheOther) {
  testing::ScratchDir scratch;
  const fs::path dir = scratch.path();
  for (const char* name : {"a", "b"}) fs::create_directory(dir / name);
  testing::write_bytes(dir / "a/traxelon.txt", "  R1" + std::string(71, ' ') + "\r\n");
  testing::write_bytes(dir / "b/traxelon.txt", "C2" + std::string(73, ' ') + "\r\n");
  const auto r =
      run_traxelon({"export", "-f", "markdown", "a", "missing", "b"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "```text\n  R1\n```\n```text\nC2\n```\n");
  EXPECT_EQ(r.err, "traxelon: cannot read 'missing/traxelon.txt': No such file or directory\n");
  // "-" is standard output, which goes with any number of them.
  EXPECT_EQ(run_traxelon({"export", "-o", "-", "a", "b"}, {.cwd = dir.string()}).out, "  R1\nC2\n");
}

TEST(CommandLine, ImportTellsWhatItCouldNotDo) {
  testing::ScratchDir scratch;
  const fs::path dir = scratch.path();
  testing::write_bytes(dir / "drawing.txt", "+---\\/\\/\\---+\n");
  // The output directory is made when it is missing, one level of it, as mkdir makes it.
  auto r = run_traxelon({"import", "--output-dir=" + (dir / "new").string(), "drawing.txt"},
                        {.cwd = dir.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fs::file_size(dir / "new" / "traxelon.txt"), 1848u);
  EXPECT_EQ(fs::status(dir / "new").permissions() & fs::perms::owner_all, fs::perms::owner_all);
  r = run_traxelon({"import", "--output-dir=" + (dir / "none" / "deeper").string(), "drawing.txt"},
                   {.cwd = dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "traxelon: cannot write into '" + (dir / "none" / "deeper").string() +
                       "': No such file or directory\n");
  EXPECT_FALSE(fs::exists(dir / "none"));
  testing::write_bytes(dir / "plain", "x");
  r = run_traxelon({"import", "-d", "plain", "drawing.txt"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "traxelon: cannot write into 'plain': Not a directory\n");
  // Nothing is made for a drawing that cannot be imported.
  r = run_traxelon({"import", "-d", "other", "missing.txt"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists(dir / "other"));
  r = run_traxelon({"import", "missing.txt"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "traxelon: cannot import 'missing.txt': No such file or directory\n");
  EXPECT_FALSE(fs::exists(dir / "traxelon.txt"));

  // A data file that cannot be written: the message names it and the old pair stays.
  fs::create_directory(dir / "traxelon.dat");
  r = run_traxelon({"import", "drawing.txt"}, {.cwd = dir.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "traxelon: cannot write 'traxelon.dat': Is a directory; the old pair is as it was\n");
  EXPECT_FALSE(fs::exists(dir / "traxelon.txt"));
  fs::remove(dir / "traxelon.dat");
  r = run_traxelon({"import", "-d", dir.string(), dir / "drawing.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.err.empty() && r.out.empty());
  EXPECT_EQ(fs::file_size(dir / "traxelon.dat"), 4000u);
}

}  // namespace
}  // namespace traxelon
