/*
 * Picks the program's mode from the first word of the command line and returns that mode's result
 * as the exit code. The tests in main run from top to bottom and the first match returns, so
 * command words win over file names: a label file called "print" is taken for the command. Modes
 * that parse their own options get the words after the command, and invoke gets its one or two
 * words directly. What matches nothing gets the help text on standard error and exit code 2.
 */
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_info.h"
#include "app/command_line.h"
#include "app/invoke_cli.h"
#include "app/print_cli.h"
#include "app/serve/browser_mode.h"
#include "app/serve_loader.h"
#include "app/virtual_printer_cli.h"
#include "app/window_loader.h"
#include "platform/platform.h"

namespace {

// The stream is a parameter because the same text is an answer on standard output for --help and a
// complaint on standard error for an unknown command. The serve port comes from
// default_serve_port, while the virtual printer's 9100 is written out here and has to be kept in
// step by hand.
void print_help(std::ostream& out) {
  out << tarvik::app::product_name << " " << tarvik::app::version << "\n"
      << "Design labels and print them on thermal label printers.\n\n"
      << "Usage:\n"
      << "  tarvik-print [LABEL.json]            open the studio window (with that label in the designer);\n"
      << "                                       when it is already open, bring it to the front (and open\n"
      << "                                       the label there)\n"
      << "  tarvik-print serve [--port N] [--open]\n"
      << "                                       serve the studio to a browser on 127.0.0.1 (port "
      << tarvik::app::default_serve_port << " unless given;\n"
      << "                                       0 takes any free port); --open opens it in the browser\n"
      << "  tarvik-print invoke COMMAND [ARGS]   run one command; ARGS is a JSON object, or - to read it\n"
      << "                                       from standard input\n"
      << "  tarvik-print print LABEL.json [--data ROWS.csv] [--serial START[,STEP[,WIDTH]]]\n"
      << "                                       [--quantity-column NAME]\n"
      << "                                       (--printer QUEUE | --tcp HOST:PORT | --serial-port PATH[,BAUD])\n"
      << "                                       [--copies N] [--density N] [--speed N]\n"
      << "                                       [--paper gap|continuous|black] [--cut] [--quiet]\n"
      << "                                       print a label file, once or once per row of a CSV file\n"
      << "                                       (tarvik-print print --help says more)\n"
      << "  tarvik-print virtual-printer [--port N] [--serial] [--out DIR] [--status BYTE]\n"
      << "                                       a TSPL printer on 127.0.0.1 (port 9100 unless given) or,\n"
      << "                                       with --serial, on a new pseudo-terminal; writes each label\n"
      << "                                       it prints into DIR (default: here) as a PNG file\n"
      << "  tarvik-print --version               print the application description\n"
      << "  tarvik-print --help                  print this text\n";
}

void print_version(std::ostream& out) {
  using namespace tarvik::app;
  out << product_name << " " << version << "\n"
      << "identifier: " << identifier << "\n"
      << "package: " << package_name << " (" << package_description << ")\n";
}

// `tarvik-print LABEL.json`, as a file manager's "Open With" starts it.
bool is_label_file_argument(const std::string& word) {
  // With an error code the file test returns false for a path it cannot examine, where the other
  // overload would throw out of main.
  std::error_code ec;
  // A leading dash is refused first, so a mistyped option reaches the usage text. A name ending in
  // .json passes without a look at the disk; another name, such as "label.txt" or "a.Json", has to
  // be an existing regular file.
  return !word.empty() && word[0] != '-' &&
         (word.ends_with(".json") || word.ends_with(".JSON") || std::filesystem::is_regular_file(word, ec));
}

}  // namespace

int main(int argc, char** argv) {
  // From here on argc counts these words, not the ones the system passed, so later checks and
  // indexes must use words and not argv.
  const std::vector<std::string> words = tarvik::app::command_line_words(argc, argv);
  argc = static_cast<int>(words.size());
  std::string first = argc > 1 ? words[1] : "";
  if (first == "--help" || first == "-h" || first == "help") {
    print_help(std::cout);
    return 0;
  }
  if (first == "--version" || first == "-V") {
    print_version(std::cout);
    return 0;
  }
  if (first == "invoke") {
    if (argc < 3 || argc > 4) {
      std::cerr << "usage: tarvik-print invoke COMMAND [ARGS_JSON|-]\n";
      return 2;
    }
    // An omitted ARGS is passed as a null pointer and an empty one as a pointer to an empty
    // string, so run_invoke can tell them apart. The string lives here until the call returns.
    std::string args = argc == 4 ? words[3] : "";
    return tarvik::app::run_invoke(words[2], argc == 4 ? &args : nullptr, std::cin, std::cout, std::cerr,
                                   tarvik::platform::system_platform());
  }
  if (first == "print") {
    // A non-empty first means words holds at least two entries, so begin() + 2 is at most end()
    // and "print" alone gives an empty list. The serve and virtual-printer calls rely on the same.
    return tarvik::app::run_print(std::vector<std::string>(words.begin() + 2, words.end()), std::cout, std::cerr,
                                  tarvik::platform::system_platform());
  }
  // Reached with no word at all, and also when the first word is an empty string.
  if (first.empty()) return tarvik::app::open_studio_window(tarvik::platform::system_platform());
  if (first == "serve") {
    return tarvik::app::run_serve(std::vector<std::string>(words.begin() + 2, words.end()),
                                  tarvik::platform::system_platform());
  }
  if (first == "virtual-printer") {
    return tarvik::app::run_virtual_printer(std::vector<std::string>(words.begin() + 2, words.end()), std::cout,
                                            std::cerr);
  }
  // Exactly one word is accepted: "a.json b.json" falls through to the usage text.
  if (argc == 2 && is_label_file_argument(first))
    return tarvik::app::open_studio_window(tarvik::platform::system_platform(), {first});
  print_help(std::cerr);
  return 2;
}
