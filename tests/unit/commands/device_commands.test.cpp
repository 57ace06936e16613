/*
 * Sends device commands through the dispatcher by name, with JSON arguments, against a fake
 * platform. A test first fills the fake's spooler, serial, network or launcher, then compares the
 * JSON answer or the error text, and often also what the fake recorded. The recordings show
 * whether a command touched the system at all, which the answer alone cannot tell. Each test makes
 * its own fake, but calls inside one test share it, so records add up from call to call.
 */
#include <gtest/gtest.h>

#include "commands/dispatcher.h"
#include "support/fake_platform.h"

namespace tarvik::commands {
namespace {

using testing::FakePlatform;

// The arguments default to an empty object, which suits commands without any and also serves to
// test a missing key.
CommandResult run(FakePlatform& fake, const char* command, const char* args = "{}") {
  return dispatch(command, Json::parse(args), fake.platform);
}

// Names and order are both compared, so adding, renaming or moving a command means changing this
// list too.
TEST(CommandTable, TheCommandsInTheirOrder) {
  std::vector<std::string_view> names;
  for (const auto& command : command_table()) names.push_back(command.name);
  EXPECT_EQ(names, (std::vector<std::string_view>{"list_printer_devices", "auto_detect_printer",
                                                  "open_bluetooth_settings", "print_raw", "print_document",
                                                  "test_print", "feed_label", "clear_printer_jobs",
                                                  "probe_printer_connection", "get_printer_queue",
                                                  "install_printer_driver", "print_batch", "read_data_file", "render_document", "preview_image",
                                                  "render_elements", "query_printer_status", "identify_printer", "read_stored_data",
                                                  "write_stored_key", "get_print_progress",
                                                  "cancel_print", "list_fonts"}));
}

TEST(ListPrinterDevicesCommand, RecordsFieldByField) {
  FakePlatform fake;
  // The port name comes from the third comma-separated part of the second field: "Shipping
  // Label,Generic,USB002" gives USB002. The PDF printer is put in first on purpose for the
  // ordering below, where it comes after the label printer.
  fake.spooler.printers = {{"Microsoft Print to PDF", "Microsoft Print to PDF,x,PORTPROMPT:", "", 0},
                           {"Shipping Label", "Shipping Label,Generic,USB002", "", 0}};
  // One waiting job is enough to turn the status to "stuck" and to add the warning to the detail
  // text.
  fake.spooler.queues["Shipping Label"].jobs = {{3, std::string("old"), 0, 1}};
  fake.serial.ports.emplace_back();
  fake.serial.ports[0].name = "COM1";
  fake.serial.ports[0].type = platform::SerialPortType::pci;
  auto result = run(fake, "list_printer_devices");
  ASSERT_TRUE(result) << result.error();
  ASSERT_TRUE(result->is_array());
  ASSERT_EQ(result->size(), 3u);
  const Json& label = (*result)[0];
  // The keys are gathered by walking the object, so this compares their order too. It holds only
  // while Json keeps insertion order; a sorted object would start with "category".
  std::vector<std::string> keys;
  for (auto it = label.begin(); it != label.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "detail", "deviceType", "isLikelyPrinter", "portName",
                                            "printerName", "jobCount", "isRecommended", "category", "status"}));
  EXPECT_EQ(label["id"], "spooler-Shipping Label");
  EXPECT_EQ(label["name"], "Shipping Label (USB)");
  EXPECT_EQ(label["detail"], "Port: USB002 • ⚠️ 1 stuck job(s) in queue (Click Clear Queue)");
  EXPECT_EQ(label["deviceType"], "spooler");
  EXPECT_EQ(label["isLikelyPrinter"], true);
  EXPECT_EQ(label["portName"], "USB002");
  EXPECT_EQ(label["printerName"], "Shipping Label");
  EXPECT_EQ(label["jobCount"], 1);
  EXPECT_EQ(label["isRecommended"], true);
  EXPECT_EQ(label["category"], "thermal");
  EXPECT_EQ(label["status"], "stuck");
  // The order is the label printer, the PDF printer, then the serial port, although the spooler
  // listed the PDF printer first.
  EXPECT_EQ((*result)[1]["id"], "spooler-Microsoft Print to PDF");
  EXPECT_EQ((*result)[2]["id"], "serial-COM1");
  // A serial port has no print queue, so its printer name and job count are null rather than an
  // empty text and 0.
  EXPECT_TRUE((*result)[2]["printerName"].is_null());
  EXPECT_TRUE((*result)[2]["jobCount"].is_null());
}

// The answer must be an empty array and not null, so a caller can loop over it without a special
// case.
TEST(ListPrinterDevicesCommand, NothingIsAnEmptyArray) {
  FakePlatform fake;
  auto result = run(fake, "list_printer_devices");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->dump(), "[]");
}

// With no device the command fails with a text meant for the user; with one it answers a single
// record, not an array.
TEST(AutoDetectPrinterCommand, AnswersTheRecordOrTheText) {
  FakePlatform fake;
  auto none = run(fake, "auto_detect_printer");
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), "No printer found. Please connect USB cable or turn on Bluetooth.");

  fake.spooler.printers = {{"Zebra", "Zebra,ZPL,socket://127.0.0.1:9100", "", 0}};
  auto found = run(fake, "auto_detect_printer");
  ASSERT_TRUE(found) << found.error();
  // Compares the whole dump, so field order, the null-free values and the exact wording are all
  // fixed at once.
  EXPECT_EQ(found->dump(),
            R"j({"id":"spooler-Zebra","name":"Zebra","detail":"System Port (socket://127.0.0.1:9100) • Direct Driver","deviceType":"spooler","isLikelyPrinter":true,"portName":"socket://127.0.0.1:9100","printerName":"Zebra","jobCount":0,"isRecommended":true,"category":"thermal","status":"ready"})j");
  // Detection is not read-only: it also clears the queue of the printer it picks, even when that
  // queue holds 0 jobs.
  EXPECT_EQ(fake.spooler.cleared, std::vector<std::string>{"Zebra"});
}

TEST(GetPrinterQueueCommand, JobsUnknownPrinterAndArgumentErrors) {
  FakePlatform fake;
  // The job has no title, so the answer below fills in "Label Document", and the retained status
  // becomes "Retained / Stuck". The extra key in the arguments is ignored.
  fake.spooler.queues["Label"].jobs = {{5, std::nullopt, platform::job_status::retained, 2}};
  auto jobs = run(fake, "get_printer_queue", R"j({"printerName":"Label","extra":1})j");
  ASSERT_TRUE(jobs) << jobs.error();
  EXPECT_EQ(jobs->dump(), R"j([{"id":5,"document_name":"Label Document","status":"Retained / Stuck","pages":2}])j");

  // A printer the spooler doesn't know gives an empty list and no error, the same answer as an
  // empty queue.
  auto unknown = run(fake, "get_printer_queue", R"j({"printerName":"Nope"})j");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->dump(), "[]");

  // Keys are matched with letter case, so "printername" counts as missing rather than as a near
  // match.
  auto lower = run(fake, "get_printer_queue", R"j({"printername":"Label"})j");
  ASSERT_FALSE(lower);
  EXPECT_EQ(lower.error(),
            "invalid args `printerName` for command `get_printer_queue`: command get_printer_queue missing required "
            "key printerName");

  // A key that is present with the wrong type gets another error than a missing one: the text
  // names the value found.
  auto number = run(fake, "get_printer_queue", R"j({"printerName":5})j");
  ASSERT_FALSE(number);
  EXPECT_EQ(number.error(),
            "invalid args `printerName` for command `get_printer_queue`: invalid type: integer `5`, expected a string");
}

TEST(ClearPrinterJobsCommand, NullOrTheClearingText) {
  FakePlatform fake;
  fake.spooler.queues["Label"].jobs = {{1, std::nullopt, 0, 1}};
  auto cleared = run(fake, "clear_printer_jobs", R"j({"printerName":"Label"})j");
  ASSERT_TRUE(cleared) << cleared.error();
  EXPECT_TRUE(cleared->is_null());
  EXPECT_EQ(fake.spooler.cleared, std::vector<std::string>{"Label"});

  // The spooler's own message is passed on behind a fixed prefix. This attempt is recorded as
  // well, which makes 2 entries together with "Label" although only one clearing succeeded.
  fake.spooler.clear_outcomes["Stuck"] = {platform::QueueClearOutcome::Kind::returned_error, "not allowed"};
  auto failed = run(fake, "clear_printer_jobs", R"j({"printerName":"Stuck"})j");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Queue clear returned error: not allowed");

  auto missing = run(fake, "clear_printer_jobs");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(),
            "invalid args `printerName` for command `clear_printer_jobs`: command clear_printer_jobs missing required "
            "key printerName");
  EXPECT_EQ(fake.spooler.cleared.size(), 2u);  // the failed argument read cleared nothing
}

TEST(ProbePrinterConnectionCommand, DiagnosticOrFailure) {
  FakePlatform fake;
  // The fake accepts this connection, and it is the only call in this test that gets as far as the
  // network.
  auto tcp = run(fake, "probe_printer_connection", R"j({"target":{"type":"tcp","ip":"127.0.0.1","port":9100}})j");
  ASSERT_TRUE(tcp) << tcp.error();
  EXPECT_EQ(tcp->dump(),
            R"j({"reachable":true,"jobCount":0,"statusText":"TCP Printer connected at 127.0.0.1:9100","error":null})j");

  // The port name is repeated in the text exactly as given, remark included, with 9600 as the baud
  // rate when the target names none.
  auto serial = run(fake, "probe_printer_connection", R"j({"target":{"type":"serial","portName":"COM5 remark"}})j");
  ASSERT_TRUE(serial) << serial.error();
  EXPECT_EQ((*serial)["statusText"], "Port COM5 remark is OPEN & ready (Baud: 9600)");

  // The first number is above 255, so this is no IPv4 address, and it is not taken for a host name
  // either. It is refused before a connection is tried.
  auto host = run(fake, "probe_printer_connection", R"j({"target":{"type":"tcp","ip":"999.1.1.1","port":9100}})j");
  ASSERT_FALSE(host);
  EXPECT_EQ(host.error(), "999.1.1.1 is not an IP address or a host name");

  // The target's type is matched with letter case: "Serial" is an unknown variant, and the error
  // lists the ones accepted.
  auto bad = run(fake, "probe_printer_connection", R"j({"target":{"type":"Serial","portName":"COM5"}})j");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(),
            "invalid args `target` for command `probe_printer_connection`: unknown variant `Serial`, expected one of "
            "`serial`, `spooler`, `tcp`");
  // Still 1 after four probes: serial targets make no connection, and the two refused targets stop
  // earlier.
  EXPECT_EQ(fake.network.connect_calls.size(), 1u);
}

TEST(OpenBluetoothSettingsCommand, StartsTheSettingsProgramDetached) {
  FakePlatform fake;
  auto opened = run(fake, "open_bluetooth_settings");
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_TRUE(opened->is_null());
  // Each started program is recorded as a list of its words, so this also shows that no further
  // arguments were passed.
  EXPECT_EQ(fake.launcher.started, (std::vector<std::vector<std::string>>{{"bluetooth-settings"}}));

  // From here on the fake refuses to start programs; the system's text must appear unchanged after
  // the prefix.
  fake.launcher.start_error = "No such file or directory";
  auto failed = run(fake, "open_bluetooth_settings");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Failed to open Windows Bluetooth settings: No such file or directory");
}

TEST(InstallPrinterDriverCommand, InstallerPathFromTheResourceDirectory) {
  FakePlatform fake;
  auto started = run(fake, "install_printer_driver");
  ASSERT_TRUE(started) << started.error();
  EXPECT_TRUE(started->is_null());
  // The installer's path is handed over whole, as one argument after the word "installer".
  EXPECT_EQ(fake.launcher.started, (std::vector<std::vector<std::string>>{
                                       {"installer", "/opt/tarvik/resources/printer-driver-installer"}}));

  fake.launcher.start_error = "Permission denied";
  auto failed = run(fake, "install_printer_driver");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Failed to launch Windows driver installer: Permission denied. Please run it manually.");

  // The path lookup now fails while the start error is still set. Getting the lookup's text shows
  // that it comes first and that its failure ends the command.
  fake.launcher.resource = fail("cannot resolve the executable's directory");
  // The earlier start is still on record, so it is removed to let the empty check below speak for
  // the last call alone.
  fake.launcher.started.clear();
  auto no_dir = run(fake, "install_printer_driver");
  ASSERT_FALSE(no_dir);
  EXPECT_EQ(no_dir.error(), "Failed to find Windows installer: cannot resolve the executable's directory");
  EXPECT_TRUE(fake.launcher.started.empty());
}

}  // namespace
}  // namespace tarvik::commands
