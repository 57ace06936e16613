// The Linux back ends against real parts: loopback sockets, socat pseudo-terminals,
// a private cupsd, a fake sysfs tree and a private D-Bus with a stand-in BlueZ.

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/linux/linux_platform.h"
#include "printer/delivery.h"
#include "support/capture_printer.h"
#include "support/private_cupsd.h"
#include "support/process.h"
#include "support/pty_pair.h"

extern char** environ;

namespace tarvik::platform::linux_impl {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::CapturePrinter;
using testing::PrivateCupsd;
using testing::PtyPair;
using testing::QueueOptions;

// A fresh temporary folder, removed at the end of the test.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tarvik-test.XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string every_byte_value() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

// ---- network ---------------------------------------------------------------

struct ParseCase {
  const char* text;
  bool ok;
  const char* canonical;
  bool ipv6;
  std::uint16_t port;
};

TEST(PosixNetwork, ParsesNumericAddressesOnly) {
  const ParseCase cases[] = {
      {"127.0.0.1:9100", true, "127.0.0.1:9100", false, 9100},
      {"192.168.1.50:0", true, "192.168.1.50:0", false, 0},
      {"10.0.0.1:65535", true, "10.0.0.1:65535", false, 65535},
      {"[::1]:9100", true, "[::1]:9100", true, 9100},
      {"[2001:DB8:0:0::1]:515", true, "[2001:db8::1]:515", true, 515},
      {"[fe80::1%2]:9100", true, "[fe80::1%2]:9100", true, 9100},
      {"printer.local:9100", false, "", false, 0},
      {"localhost:9100", false, "", false, 0},
      {"::1:9100", false, "", false, 0},
      {"2001:db8::1:9100", false, "", false, 0},
      {"[::1]", false, "", false, 0},
      {"[::1]9100", false, "", false, 0},
      {"[::1]:", false, "", false, 0},
      {"[127.0.0.1]:9100", false, "", false, 0},
      {"[fe80::1%eth0]:9100", false, "", false, 0},
      {"127.0.0.1", false, "", false, 0},
      {"127.0.0.1:", false, "", false, 0},
      {"127.0.0.1:70000", false, "", false, 0},
      {"127.0.0.1:-1", false, "", false, 0},
      {"127.0.0.1:+80", false, "", false, 0},
      {"127.0.0.1:91 00", false, "", false, 0},
      {"127.0.0.1:9100x", false, "", false, 0},
      {"127.1:9100", false, "", false, 0},
      {"256.0.0.1:9100", false, "", false, 0},
      {" 127.0.0.1:9100", false, "", false, 0},
      {"", false, "", false, 0},
  };
  PosixNetwork network;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = network.parse_address(c.text);
    ASSERT_EQ(parsed.ok(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(parsed.error(), "invalid socket address syntax");
      continue;
    }
    EXPECT_EQ(parsed->text, c.canonical);
    EXPECT_EQ(parsed->ipv6, c.ipv6);
    EXPECT_EQ(parsed->port, c.port);
  }
}

TEST(PosixNetwork, SendsBytesUnchangedToALoopbackPrinter) {
  for (bool ipv6 : {false, true}) {
    SCOPED_TRACE(ipv6 ? "IPv6" : "IPv4");
    CapturePrinter printer(ipv6);
    ASSERT_TRUE(printer.ok()) << printer.error();
    PosixNetwork network;
    auto address = network.parse_address(printer.host_text() + ":" + std::to_string(printer.port()));
    ASSERT_TRUE(address.ok()) << address.error();

    std::string job = "SIZE 50 mm,30 mm\r\n" + every_byte_value() + std::string(100000, 'x');
    {
      auto connection = network.connect(*address, 2000ms);
      ASSERT_TRUE(connection.ok()) << connection.error();
      std::size_t sent = 0;
      while (sent < job.size()) {
        auto outcome = (*connection)->send(reinterpret_cast<const std::uint8_t*>(job.data()) + sent,
                                           job.size() - sent);
        ASSERT_FALSE(outcome.error) << *outcome.error;
        sent += outcome.accepted;
      }
    }  // the connection closes here, which ends the job
    ASSERT_TRUE(printer.wait_for_jobs(1, 5s));
    EXPECT_EQ(printer.jobs().front(), job);
  }
}

TEST(PosixNetwork, ConnectToAClosedPortIsRefused) {
  // Take a free port and release it: nothing listens there afterwards.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
  close(fd);

  PosixNetwork network;
  auto address = network.parse_address("127.0.0.1:" + std::to_string(ntohs(a.sin_port)));
  ASSERT_TRUE(address.ok());
  auto connection = network.connect(*address, 2000ms);
  ASSERT_FALSE(connection.ok());
  EXPECT_EQ(connection.error(), "Connection refused");
}

TEST(PosixNetwork, ConnectTimesOutAgainstAFullBacklog) {
  // A listener that never accepts, with its one-slot backlog taken: further SYNs are dropped.
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    int f = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(f);
  }
  std::this_thread::sleep_for(100ms);

  PosixNetwork network;
  auto address = network.parse_address("127.0.0.1:" + std::to_string(ntohs(a.sin_port)));
  ASSERT_TRUE(address.ok());
  auto connection = network.connect(*address, 300ms);
  for (int f : fillers) close(f);
  close(listener);
  ASSERT_FALSE(connection.ok());
  EXPECT_EQ(connection.error(), "connection timed out");
}

// What a printer answers: nothing yet (the read gives up after its time-out),
// then bytes (no more than asked for per read), then its end closed.
TEST(PosixNetwork, ReadsWhatThePeerSendsAndNothingOnceItClosed) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);

  PosixNetwork network;
  auto address = network.parse_address("127.0.0.1:" + std::to_string(ntohs(a.sin_port)));
  ASSERT_TRUE(address.ok());
  auto connection = network.connect(*address, 2000ms);
  ASSERT_TRUE(connection.ok()) << connection.error();
  int peer = accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);

  auto silent = (*connection)->read(1, 200ms);
  ASSERT_TRUE(silent.ok()) << silent.error();
  EXPECT_TRUE(silent->empty());

  ASSERT_EQ(send(peer, "\x24\x0d\x00Z", 4, 0), 4);
  auto first = (*connection)->read(1, 1000ms);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(*first, Bytes{0x24});
  Bytes rest;
  for (int i = 0; i < 10 && rest.size() < 3; ++i) {
    auto more = (*connection)->read(16, 1000ms);
    ASSERT_TRUE(more.ok()) << more.error();
    rest.insert(rest.end(), more->begin(), more->end());
  }
  EXPECT_EQ(rest, (Bytes{0x0d, 0x00, 'Z'}));

  close(peer);
  auto closed = (*connection)->read(16, 5000ms);
  ASSERT_TRUE(closed.ok()) << closed.error();
  EXPECT_TRUE(closed->empty());
  close(listener);
}

// A printer that takes the connection and then never reads (a paper jam, a
// stalled print server): the print fails after the stall limit, and the socket
// is closed, which the printer sees once it reads again.
TEST(PosixNetwork, ASendThatStallsTimesOutAndTheSocketIsClosed) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  int small = 4096;  // inherited by the accepted socket: a small window fills fast
  ASSERT_EQ(setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);

  CupsSpooler spooler;
  PosixNetwork network;
  PosixSerial serial;
  BluezBluetooth bluetooth;
  PosixLauncher launcher;
  PosixDataFolder data;
  TextModuleFonts fonts;
  SvgModuleRasteriser svg;
  Platform platform{spooler, network, serial, bluetooth, launcher, data, std::cerr, fonts, svg};
  const std::vector<std::uint8_t> job(32 * 1024 * 1024, 'x');
  auto started = std::chrono::steady_clock::now();
  auto status = printer::deliver_raw(printer::TcpTarget{"127.0.0.1", ntohs(a.sin_port)}, job, platform);
  auto took = std::chrono::steady_clock::now() - started;

  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "Failed to send data: connection timed out");
  EXPECT_GE(took, send_stall_limit - 1s);
  EXPECT_LT(took, send_stall_limit + 30s);

  int peer = accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  std::size_t drained = 0;
  bool ended = false;
  char buffer[65536];
  for (;;) {
    pollfd p{peer, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    ssize_t n = read(peer, buffer, sizeof buffer);
    if (n <= 0) {
      ended = n == 0;
      break;
    }
    drained += static_cast<std::size_t>(n);
  }
  close(peer);
  close(listener);
  EXPECT_TRUE(ended) << "the printer never saw the end of the connection";
  EXPECT_LT(drained, job.size());
}

// ---- serial ----------------------------------------------------------------

TEST(PosixSerial, WritesToAPseudoTerminalAtTheGivenBaudRate) {
  struct Case {
    std::uint32_t baud;
  };
  for (Case c : {Case{9600}, Case{115200}, Case{250000}}) {
    SCOPED_TRACE(c.baud);
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << pty.error();
    PosixSerial serial;
    std::string job = "PRINT 1,1\r\n" + every_byte_value();
    {
      auto port = serial.open(pty.device(), SerialSettings{c.baud, 8000ms});
      ASSERT_TRUE(port.ok()) << port.error();
      EXPECT_EQ(PtyPair::output_baud(pty.device()), c.baud);
      ASSERT_TRUE((*port)->write_all(reinterpret_cast<const std::uint8_t*>(job.data()), job.size()).ok());
      auto flushed = (*port)->flush();
      EXPECT_TRUE(flushed.ok()) << flushed.error();
    }
    EXPECT_EQ(pty.read_peer(job.size(), 5s), job);
  }
}

TEST(PosixSerial, RefusesWhatIsNotATerminalBeforeWriting) {
  TempDir dir;
  fs::path regular = dir.path / "not-a-port";
  write_file(regular, "");
  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {regular.string(), regular.string() + " is not a serial port"},
      {"/dev/null", "/dev/null is not a serial port"},
      {dir.path.string(), "Is a directory"},
      {(dir.path / "missing").string(), "No such file or directory"},
  };
  PosixSerial serial;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto port = serial.open(c.path, SerialSettings{});
    ASSERT_FALSE(port.ok());
    EXPECT_EQ(port.error(), c.error);
  }
  EXPECT_EQ(fs::file_size(regular), 0u);
}

// Holds `path` in a child process the way another program would, and lets go
// (TIOCNXCL for exclusive mode, as a well-behaved program does) when the scope ends.
class OtherProgramHolding {
 public:
  enum class How { flock, exclusive_mode };
  OtherProgramHolding(const std::string& path, How how) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(release[1]);
      int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
      bool held = fd >= 0 && (how == How::flock ? flock(fd, LOCK_EX) == 0 : ioctl(fd, TIOCEXCL) == 0);
      char c = held ? 1 : 0;
      (void)!write(ready[1], &c, 1);
      while (read(release[0], &c, 1) > 0) {
      }
      if (how == How::exclusive_mode) ioctl(fd, TIOCNXCL);
      _exit(0);
    }
    close(release[0]);
    release_ = release[1];
    char c = 0;
    held_ = read(ready[0], &c, 1) == 1 && c == 1;
    close(ready[0]);
    close(ready[1]);
  }
  ~OtherProgramHolding() {
    if (release_ >= 0) close(release_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

TEST(PosixSerial, APortInUseElsewhereDoesNotOpen) {
  for (auto how : {OtherProgramHolding::How::flock, OtherProgramHolding::How::exclusive_mode}) {
    SCOPED_TRACE(how == OtherProgramHolding::How::flock ? "flock" : "TIOCEXCL");
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << pty.error();
    PosixSerial serial;
    {
      OtherProgramHolding other(pty.device(), how);
      ASSERT_TRUE(other.held());
      auto port = serial.open(pty.device(), SerialSettings{});
      ASSERT_FALSE(port.ok());
      EXPECT_EQ(port.error(), pty.device() + " is in use by another program");
    }
    EXPECT_TRUE(serial.open(pty.device(), SerialSettings{}).ok());
  }
}

TEST(PosixSerial, ASecondOpenFailsUntilTheFirstCloses) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok()) << pty.error();
  PosixSerial serial;
  auto first = serial.open(pty.device(), SerialSettings{});
  ASSERT_TRUE(first.ok()) << first.error();
  auto second = serial.open(pty.device(), SerialSettings{});
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error(), pty.device() + " is in use by another program");
  first = fail("closed");
  EXPECT_TRUE(serial.open(pty.device(), SerialSettings{}).ok());
}

TEST(PosixSerial, AWriteNobodyReadsTimesOut) {
  PtyPair pty;  // the peer is open but never read, so the line fills up
  ASSERT_TRUE(pty.ok()) << pty.error();
  PosixSerial serial;
  auto port = serial.open(pty.device(), SerialSettings{9600, 300ms});
  ASSERT_TRUE(port.ok()) << port.error();
  std::string job(4 * 1024 * 1024, 'x');
  auto written = (*port)->write_all(reinterpret_cast<const std::uint8_t*>(job.data()), job.size());
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "write timed out");
  pty.stop();  // lets the close drain nothing
}

// The answer of a serial printer arrives byte for byte (no line-end or XON/XOFF
// handling in between), at most what was asked for per read; silence is an empty
// answer after the time-out.
TEST(PosixSerial, ReadsWhatTheDeviceSendsUnchanged) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok()) << pty.error();
  PosixSerial serial;
  auto port = serial.open(pty.device(), SerialSettings{9600, 1000ms});
  ASSERT_TRUE(port.ok()) << port.error();

  auto silent = (*port)->read(1, 200ms);
  ASSERT_TRUE(silent.ok()) << silent.error();
  EXPECT_TRUE(silent->empty());

  int peer = open(pty.peer().c_str(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(peer, 0);
  const Bytes sent = {0x24, 0x0d, 0x11, 0x13, 0x0a, 0x00, 0xff};
  ASSERT_EQ(write(peer, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
  auto first = (*port)->read(1, 1000ms);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(*first, Bytes{0x24});
  Bytes rest;
  for (int i = 0; i < 10 && rest.size() < sent.size() - 1; ++i) {
    auto more = (*port)->read(64, 1000ms);
    ASSERT_TRUE(more.ok()) << more.error();
    rest.insert(rest.end(), more->begin(), more->end());
  }
  EXPECT_EQ(rest, Bytes(sent.begin() + 1, sent.end()));
  close(peer);
}

// A fake /sys with two RFCOMM ports (one bound, one not) and unrelated entries.
void make_fake_sysfs(const fs::path& root) {
  write_file(root / "class/tty/rfcomm0/address", "aa:bb:cc:0d:ee:ff\n");
  write_file(root / "class/tty/rfcomm0/channel", "1\n");
  write_file(root / "class/tty/rfcomm12/address", "00:00:00:00:00:00\n");
  write_file(root / "class/tty/rfcomm12/channel", "3\n");
  write_file(root / "class/tty/rfcomm2/address", "11:22:33:44:55:66\n");
  write_file(root / "class/tty/rfcomm2/channel", "2\n");
  write_file(root / "class/tty/ttyS0/dev", "4:64\n");
  write_file(root / "class/tty/rfcommx/address", "11:22:33:44:55:66\n");
  write_file(root / "class/tty/rfcomm3/address", "not an address\n");
}

TEST(PosixSerial, ListsSystemPortsAndAddsRfcommPorts) {
  TempDir dir;
  make_fake_sysfs(dir.path);
  PosixSerial serial(dir.path.string());
  auto ports = serial.list_ports();
  ASSERT_TRUE(ports.ok()) << ports.error();
  std::vector<std::string> rfcomm;
  for (const auto& p : *ports) {
    EXPECT_EQ(p.name.rfind("/dev/", 0), 0u) << p.name;
    if (p.name.rfind("/dev/rfcomm", 0) == 0) {
      rfcomm.push_back(p.name);
      EXPECT_EQ(p.type, SerialPortType::bluetooth);
    }
  }
  EXPECT_EQ(rfcomm, (std::vector<std::string>{"/dev/rfcomm0", "/dev/rfcomm2", "/dev/rfcomm12"}));
}

// ---- bluetooth -------------------------------------------------------------

TEST(BluezBluetooth, RfcommPortsBecomeSppInstancesNamedByAddress) {
  TempDir dir;
  make_fake_sysfs(dir.path);
  BluezBluetooth bluetooth(dir.path.string());
  auto services = bluetooth.services();
  ASSERT_EQ(services.size(), 1u);
  EXPECT_EQ(services[0].service_key.rfind("{00001101-0000-1000-8000-00805F9B34FB}", 0), 0u);
  const auto& instances = services[0].instances;
  ASSERT_EQ(instances.size(), 3u);
  struct Expected {
    const char* port;
    const char* digits;
  };
  const Expected expected[] = {
      {"/dev/rfcomm0", "AABBCC0DEEFF"}, {"/dev/rfcomm2", "112233445566"}, {"/dev/rfcomm12", "000000000000"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(instances[i].port_name, std::string(expected[i].port));
    EXPECT_NE(instances[i].instance_name.find(expected[i].digits), std::string::npos) << instances[i].instance_name;
  }
}

TEST(BluezBluetooth, NoRfcommPortsMeansNoServices) {
  TempDir dir;
  write_file(dir.path / "class/tty/ttyS0/dev", "4:64\n");
  EXPECT_TRUE(BluezBluetooth(dir.path.string()).services().empty());
  EXPECT_TRUE(BluezBluetooth((dir.path / "absent").string()).services().empty());
}

TEST(BluezBluetooth, TheSysfsRootComesFromTheEnvironment) {
  TempDir dir;
  make_fake_sysfs(dir.path);
  ScopedEnv env("TARVIK_SYSFS_ROOT", dir.path.string());
  EXPECT_EQ(BluezBluetooth().services().size(), 1u);
}

TEST(BluezBluetooth, NoSystemBusMeansNoPairedDevices) {
  ScopedEnv env("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/tarvik-test-bus");
  EXPECT_TRUE(BluezBluetooth().paired_devices().empty());
}

// A private bus (dbus-daemon) on which the test plays one service: `name` owning
// `path` with the interface described by `xml`; each method call is answered
// with what `answer` returns (a tuple), or an error when it returns nullptr.
class FakeBusService {
 public:
  using Answer = std::function<GVariant*(const std::string& method, GVariant* parameters)>;

  FakeBusService(const char* name, const char* path, const char* xml, Answer answer) : answer_(std::move(answer)) {
    std::string config = dir_.path / "bus.conf";
    address_ = "unix:path=" + (dir_.path / "bus").string();
    write_file(config,
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>system</type><listen>" + address_ + "</listen>"
               "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/><allow user=\"*\"/></policy></busconfig>\n");
    std::vector<std::string> argv{"dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile"};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    if (posix_spawnp(&daemon_, "dbus-daemon", nullptr, nullptr, args.data(), environ) != 0) {
      daemon_ = -1;
      return;
    }
    for (int i = 0; i < 100 && !fs::exists(dir_.path / "bus"); ++i) std::this_thread::sleep_for(20ms);

    context_ = g_main_context_new();
    g_main_context_push_thread_default(context_);
    GError* error = nullptr;
    connection_ = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (connection_) {
      GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
      static const GDBusInterfaceVTable vtable = {
          [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
             GDBusMethodInvocation* invocation, gpointer self) {
            GVariant* reply = static_cast<FakeBusService*>(self)->answer_(method, parameters);
            if (reply) g_dbus_method_invocation_return_value(invocation, reply);
            else g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed", "no");
          },
          nullptr, nullptr, {}};
      g_dbus_connection_register_object(connection_, path, info->interfaces[0], &vtable, this, nullptr, nullptr);
      g_dbus_node_info_unref(info);
      GVariant* reply = g_dbus_connection_call_sync(
          connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
          g_variant_new("(su)", name, 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
      if (reply) {
        g_variant_unref(reply);
        ready_ = true;
      }
    } else {
      g_error_free(error);
    }
    g_main_context_pop_thread_default(context_);
    running_ = true;
    loop_ = std::thread([this] {
      g_main_context_push_thread_default(context_);
      while (running_) g_main_context_iteration(context_, TRUE);
      g_main_context_pop_thread_default(context_);
    });
  }
  ~FakeBusService() {
    running_ = false;
    if (context_) g_main_context_wakeup(context_);
    if (loop_.joinable()) loop_.join();
    if (connection_) {
      g_dbus_connection_close_sync(connection_, nullptr, nullptr);
      g_object_unref(connection_);
    }
    if (context_) g_main_context_unref(context_);
    if (daemon_ > 0) {
      kill(daemon_, SIGTERM);
      waitpid(daemon_, nullptr, 0);
    }
  }
  bool ready() const { return ready_; }
  const std::string& address() const { return address_; }

 private:
  TempDir dir_;
  Answer answer_;
  std::string address_;
  pid_t daemon_ = -1;
  GMainContext* context_ = nullptr;
  GDBusConnection* connection_ = nullptr;
  std::thread loop_;
  std::atomic<bool> running_{false};
  bool ready_ = false;
};

// BlueZ: an ObjectManager at "/" answering GetManagedObjects with a fixed set of objects.
class FakeBluez {
 public:
  explicit FakeBluez(GVariant* managed_objects)
      : objects_(g_variant_ref_sink(managed_objects)),
        service_("org.bluez", "/",
                 "<node><interface name='org.freedesktop.DBus.ObjectManager'>"
                 "<method name='GetManagedObjects'><arg type='a{oa{sa{sv}}}' direction='out'/></method>"
                 "</interface></node>",
                 [this](const std::string&, GVariant*) { return g_variant_new_tuple(&objects_, 1); }) {}
  ~FakeBluez() { g_variant_unref(objects_); }
  bool ready() const { return service_.ready(); }
  const std::string& address() const { return service_.address(); }

 private:
  GVariant* objects_;
  FakeBusService service_;
};

GVariant* device_object(const char* address, std::optional<const char*> name, std::optional<const char*> alias,
                        bool paired) {
  GVariantBuilder props;
  g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&props, "{sv}", "Address", g_variant_new_string(address));
  if (name) g_variant_builder_add(&props, "{sv}", "Name", g_variant_new_string(*name));
  if (alias) g_variant_builder_add(&props, "{sv}", "Alias", g_variant_new_string(*alias));
  g_variant_builder_add(&props, "{sv}", "Paired", g_variant_new_boolean(paired));
  GVariantBuilder interfaces;
  g_variant_builder_init(&interfaces, G_VARIANT_TYPE("a{sa{sv}}"));
  g_variant_builder_add(&interfaces, "{s@a{sv}}", "org.bluez.Device1", g_variant_builder_end(&props));
  return g_variant_builder_end(&interfaces);
}

TEST(BluezBluetooth, PairedDevicesComeFromBluezOverDBus) {
  if (access("/usr/bin/dbus-daemon", X_OK) != 0) GTEST_SKIP() << "dbus-daemon is not installed";
  GVariantBuilder objects;
  g_variant_builder_init(&objects, G_VARIANT_TYPE("a{oa{sa{sv}}}"));
  g_variant_builder_add(&objects, "{o@a{sa{sv}}}", "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF",
                        device_object("AA:BB:CC:DD:EE:FF", "Label Printer XP-P323B", "My printer", true));
  g_variant_builder_add(&objects, "{o@a{sa{sv}}}", "/org/bluez/hci0/dev_11_22_33_44_55_66",
                        device_object("11:22:33:44:55:66", "Headset", std::nullopt, false));
  g_variant_builder_add(&objects, "{o@a{sa{sv}}}", "/org/bluez/hci0/dev_01_02_03_0a_0b_0c",
                        device_object("01:02:03:0a:0b:0c", std::nullopt, "Shelf Printer", true));
  g_variant_builder_add(&objects, "{o@a{sa{sv}}}", "/org/bluez/hci0/dev_0D_0E_0F_10_11_12",
                        device_object("0D:0E:0F:10:11:12", std::nullopt, "0D-0E-0F-10-11-12", true));
  GVariantBuilder adapter;
  g_variant_builder_init(&adapter, G_VARIANT_TYPE("a{sa{sv}}"));
  g_variant_builder_add(&adapter, "{s@a{sv}}", "org.bluez.Adapter1", g_variant_new("a{sv}", nullptr));
  g_variant_builder_add(&objects, "{o@a{sa{sv}}}", "/org/bluez/hci0", g_variant_builder_end(&adapter));

  FakeBluez bluez(g_variant_builder_end(&objects));
  ASSERT_TRUE(bluez.ready());
  ScopedEnv env("DBUS_SYSTEM_BUS_ADDRESS", bluez.address());
  auto devices = BluezBluetooth().paired_devices();

  std::map<std::string, std::optional<std::string>> by_key;
  for (const auto& d : devices)
    by_key[d.address_key] = d.name ? std::optional<std::string>(std::string(d.name->begin(), d.name->end()))
                                   : std::nullopt;
  std::map<std::string, std::optional<std::string>> expected = {
      {"AABBCCDDEEFF", "Label Printer XP-P323B"},
      {"0102030A0B0C", "Shelf Printer"},
      {"0D0E0F101112", std::nullopt},
  };
  EXPECT_EQ(by_key, expected);
}

// ---- file manager ----------------------------------------------------------

TEST(PosixLauncher, RevealAsksTheFileManagerOverDBusToShowTheFile) {
  if (access("/usr/bin/dbus-daemon", X_OK) != 0) GTEST_SKIP() << "dbus-daemon is not installed";
  TempDir dir;
  write_file(dir.path / "shelf label.json", "{}");
  std::mutex mutex;
  std::vector<std::string> calls;
  FakeBusService file_manager(
      "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "<node><interface name='org.freedesktop.FileManager1'><method name='ShowItems'>"
      "<arg type='as' name='URIs' direction='in'/><arg type='s' name='StartupId' direction='in'/>"
      "</method></interface></node>",
      [&](const std::string& method, GVariant* parameters) {
        const gchar** uris = nullptr;
        const gchar* startup = nullptr;
        g_variant_get(parameters, "(^a&s&s)", &uris, &startup);
        std::lock_guard lock(mutex);
        for (auto** u = uris; u && *u; ++u) calls.push_back(method + " " + *u);
        g_free(uris);
        return g_variant_new("()");
      });
  ASSERT_TRUE(file_manager.ready());
  ScopedEnv env("DBUS_SESSION_BUS_ADDRESS", file_manager.address());

  auto shown = PosixLauncher().reveal_in_folder((dir.path / "shelf label.json").string());
  ASSERT_TRUE(shown.ok()) << shown.error();
  std::lock_guard lock(mutex);
  EXPECT_EQ(calls, std::vector<std::string>{"ShowItems file://" + dir.path.string() + "/shelf%20label.json"});
}

// Without a file manager on the bus the folder is opened instead, with xdg-open.
TEST(PosixLauncher, RevealWithoutAFileManagerOpensTheFolder) {
  TempDir dir;
  write_file(dir.path / "labels" / "a.json", "{}");
  fs::create_directories(dir.path / "bin");
  const auto opened = dir.path / "opened.txt";
  write_file(dir.path / "bin" / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + opened.string() + "'\n");
  fs::permissions(dir.path / "bin" / "xdg-open", fs::perms::owner_all);
  ScopedEnv path("PATH", (dir.path / "bin").string() + ":/usr/bin:/bin");
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir.path / "no-bus").string());

  auto shown = PosixLauncher().reveal_in_folder((dir.path / "labels" / "a.json").string());
  ASSERT_TRUE(shown.ok()) << shown.error();
  for (int i = 0; i < 100 && read_file(opened).empty(); ++i) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(read_file(opened), (dir.path / "labels").string() + "\n");

  auto missing = PosixLauncher().reveal_in_folder((dir.path / "labels" / "gone.json").string());
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "No such file or directory");
}

// ---- spooler (private cupsd) -------------------------------------------------

// A disabled queue: everything submitted stays pending.
QueueOptions held_queue() {
  QueueOptions options;
  options.hold = true;
  return options;
}

class CupsSpoolerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "a private cupsd needs root";
    if (access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "cupsd is not installed";
    cupsd_ = std::make_unique<PrivateCupsd>();
    ASSERT_TRUE(cupsd_->ok()) << cupsd_->error();
  }
  void TearDown() override { cupsd_.reset(); }

  void add_queue(const std::string& name, const QueueOptions& options = {}) {
    ASSERT_TRUE(cupsd_->add_queue(name, options)) << cupsd_->error();
  }
  int submit(const std::string& queue, const std::string& title, bool hold = false) {
    auto id = cupsd_->submit(queue, "JOB " + title + "\r\n", title, hold);
    EXPECT_TRUE(id.has_value()) << cupsd_->error();
    return id.value_or(0);
  }

  std::unique_ptr<PrivateCupsd> cupsd_;
  CupsSpooler spooler_;
};

TEST_F(CupsSpoolerTest, EnumeratesQueuesWithDescriptionCommentAndDefault) {
  QueueOptions alpha;
  alpha.info = "Shelf printer, aisle 3";
  alpha.model = "Thermal, 4 inch";
  alpha.uri = "capture://user:secret@host/path,1";
  add_queue("Alpha", alpha);
  QueueOptions beta;
  beta.make_default = true;
  add_queue("Beta", beta);

  auto printers = spooler_.enumerate_printers();
  ASSERT_EQ(printers.size(), 2u);
  EXPECT_EQ(printers[0].name, "Alpha");
  EXPECT_EQ(printers[0].description, "Alpha,Thermal  4 inch,capture://host/path%2C1");
  EXPECT_EQ(printers[0].comment, "Shelf printer, aisle 3");
  EXPECT_EQ(printers[0].flags, 0u);
  EXPECT_EQ(printers[1].name, "Beta");
  EXPECT_EQ(printers[1].description, "Beta,Local Raw Printer,capture:/Beta");
  EXPECT_EQ(printers[1].comment, "Beta");
  EXPECT_EQ(printers[1].flags, 1u);
  for (const auto& p : printers) EXPECT_EQ(p.description.find("secret"), std::string::npos);
}

TEST(DisplayableDeviceUri, RemovesUserInformationAndEscapesCommas) {
  const std::pair<const char*, const char*> cases[] = {
      {"socket://192.168.1.20:9100", "socket://192.168.1.20:9100"},
      {"smb://user:secret@server/share", "smb://server/share"},
      {"ipp://admin@printer.local/ipp/print", "ipp://printer.local/ipp/print"},
      {"ipps://a:b@c@host:631/x@y", "ipps://host:631/x@y"},
      {"http://u:p@host?q=a@b", "http://host?q=a@b"},
      {"usb://Maker/Model?serial=1,2", "usb://Maker/Model?serial=1%2C2"},
      {"file:///dev/null", "file:///dev/null"},
      {"serial:/dev/ttyUSB0?baud=9600", "serial:/dev/ttyUSB0?baud=9600"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(displayable_device_uri(in), out) << in;
}

TEST(CupsSpooler, NoCupsMeansNoPrintersAndClearingCannotRun) {
  TempDir dir;
  ScopedEnv env("CUPS_SERVER", (dir.path / "no-such.sock").string());
  CupsSpooler spooler;
  EXPECT_TRUE(spooler.enumerate_printers().empty());
  EXPECT_EQ(spooler.open_printer("Alpha"), nullptr);
  auto outcome = spooler.clear_queue("Alpha");
  EXPECT_EQ(outcome.kind, QueueClearOutcome::Kind::could_not_run);
  EXPECT_EQ(outcome.detail, "Host is down");  // libcups reports every failed connect so
}

TEST_F(CupsSpoolerTest, ARawDocumentReachesTheDeviceByteForByte) {
  add_queue("Label");
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"tspl with every byte value", "SIZE 50 mm,30 mm\r\nCLS\r\n" + every_byte_value() + "PRINT 1,1\r\n"},
      {"large", std::string(300000, '\x1b')},
  };
  std::size_t expected_jobs = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto printer = spooler_.open_printer("Label");
    ASSERT_NE(printer, nullptr);
    ASSERT_TRUE(printer->start_document("Tarvik Label Print", "RAW"));
    ASSERT_TRUE(printer->start_page());
    std::uint32_t written = 0;
    EXPECT_TRUE(printer->write(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                               static_cast<std::uint32_t>(c.bytes.size()), written));
    EXPECT_EQ(written, c.bytes.size());
    EXPECT_TRUE(printer->end_page());
    EXPECT_TRUE(printer->end_document());
    printer->close();

    ASSERT_TRUE(cupsd_->wait_for_captures(++expected_jobs, 10s));
    auto captured = cupsd_->captured_jobs();
    EXPECT_EQ(captured.back().queue, "Label");
    EXPECT_EQ(captured.back().bytes, c.bytes);
  }
}

TEST_F(CupsSpoolerTest, AnEmptyDocumentSucceedsAndLeavesNothingQueued) {
  add_queue("Stuck", held_queue());
  auto printer = spooler_.open_printer("Stuck");
  ASSERT_NE(printer, nullptr);
  ASSERT_TRUE(printer->start_document("Tarvik Label Print", "RAW"));
  ASSERT_TRUE(printer->start_page());
  std::uint32_t written = 0;
  EXPECT_TRUE(printer->write(nullptr, 0, written));
  EXPECT_EQ(written, 0u);
  EXPECT_TRUE(printer->end_page());
  EXPECT_TRUE(printer->end_document());
  printer->close();
  auto again = spooler_.open_printer("Stuck");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->list_jobs(20)->size(), 0u);
}

TEST_F(CupsSpoolerTest, AnUnknownQueueDoesNotOpen) {
  add_queue("Label");
  EXPECT_EQ(spooler_.open_printer("Lable"), nullptr);
  EXPECT_EQ(spooler_.open_printer(""), nullptr);
  EXPECT_NE(spooler_.open_printer("Label"), nullptr);
}

TEST_F(CupsSpoolerTest, ADocumentClosedUnfinishedLeavesNoJobBehind) {
  add_queue("Stuck", held_queue());
  {
    auto printer = spooler_.open_printer("Stuck");
    ASSERT_NE(printer, nullptr);
    ASSERT_TRUE(printer->start_document("Tarvik Label Print", "RAW"));
    std::uint32_t written = 0;
    ASSERT_TRUE(printer->write(reinterpret_cast<const std::uint8_t*>("ab"), 2, written));
  }  // destroyed without end_document
  auto printer = spooler_.open_printer("Stuck");
  ASSERT_NE(printer, nullptr);
  auto jobs = printer->list_jobs(20);
  ASSERT_TRUE(jobs.has_value());
  EXPECT_TRUE(jobs->empty());
}

// CUPS answers a document only when it ends: a job refused there is a failure
// with CUPS's reason, and it is withdrawn rather than left in the queue.
TEST_F(CupsSpoolerTest, ADocumentRefusedAtItsEndFailsAndLeavesNoJobBehind) {
  QueueOptions options;
  options.refuse_documents = true;
  add_queue("Refusing", options);
  auto printer = spooler_.open_printer("Refusing");
  ASSERT_NE(printer, nullptr);
  ASSERT_TRUE(printer->start_document("Tarvik Label Print", "RAW"));
  ASSERT_TRUE(printer->start_page());
  std::uint32_t written = 0;
  EXPECT_TRUE(printer->write(reinterpret_cast<const std::uint8_t*>("FORMFEED\r\n"), 10, written));
  EXPECT_TRUE(printer->end_page());
  auto ended = printer->end_document();
  printer->close();
  ASSERT_FALSE(ended.ok());
  EXPECT_EQ(ended.error(), "Unauthorized");

  auto again = spooler_.open_printer("Refusing");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->list_jobs(20)->size(), 0u);
  EXPECT_TRUE(cupsd_->captured_jobs().empty());
}

TEST_F(CupsSpoolerTest, ListsActiveJobsInOrderWithStatusAndTitle) {
  add_queue("Stuck", held_queue());
  int pending = submit("Stuck", "Shipping label");
  int held = submit("Stuck", "Price tag", /*hold=*/true);
  // Our own document, so the title travels through cupsCreateJob too.
  {
    auto printer = spooler_.open_printer("Stuck");
    ASSERT_NE(printer, nullptr);
    ASSERT_TRUE(printer->start_document("Tarvik Label Print", "RAW"));
    std::uint32_t written = 0;
    ASSERT_TRUE(printer->write(reinterpret_cast<const std::uint8_t*>("x"), 1, written));
    ASSERT_TRUE(printer->end_document());
  }

  auto printer = spooler_.open_printer("Stuck");
  ASSERT_NE(printer, nullptr);
  auto jobs = printer->list_jobs(20);
  ASSERT_TRUE(jobs.has_value());
  ASSERT_EQ(jobs->size(), 3u);
  EXPECT_EQ((*jobs)[0].id, static_cast<std::uint32_t>(pending));
  EXPECT_EQ((*jobs)[0].document, "Shipping label");
  EXPECT_EQ((*jobs)[0].status, 0u);
  EXPECT_EQ((*jobs)[1].id, static_cast<std::uint32_t>(held));
  EXPECT_EQ((*jobs)[1].document, "Price tag");
  EXPECT_EQ((*jobs)[1].status, job_status::paused);
  EXPECT_EQ((*jobs)[2].document, "Tarvik Label Print");
  EXPECT_EQ((*jobs)[2].status, 0u);
  for (const auto& j : *jobs) EXPECT_EQ(j.total_pages, 0u);
}

TEST_F(CupsSpoolerTest, AJobOnTheDeviceIsPrinting) {
  // The capture backend keeps a "block" device's job in processing while the marker exists.
  write_file(cupsd_->dir() + "/capture/.block", "");
  QueueOptions slow;
  slow.uri = "capture:/block";
  add_queue("Slow", slow);
  int id = submit("Slow", "Slow job");
  auto printer = spooler_.open_printer("Slow");
  ASSERT_NE(printer, nullptr);

  auto status_becomes = [&](std::uint32_t wanted) {
    for (int i = 0; i < 200; ++i) {
      auto jobs = printer->list_jobs(20);
      if (jobs && jobs->size() == 1 && (*jobs)[0].id == static_cast<std::uint32_t>(id) &&
          (*jobs)[0].status == wanted)
        return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  };
  EXPECT_TRUE(status_becomes(job_status::printing));
  fs::remove(cupsd_->dir() + "/capture/.block");
  ASSERT_TRUE(cupsd_->wait_for_captures(1, 10s));
}

TEST_F(CupsSpoolerTest, ListingStopsAtTheLimit) {
  add_queue("Stuck", held_queue());
  std::vector<std::uint32_t> ids;
  for (int i = 0; i < 25; ++i) ids.push_back(static_cast<std::uint32_t>(submit("Stuck", "job " + std::to_string(i))));
  auto printer = spooler_.open_printer("Stuck");
  ASSERT_NE(printer, nullptr);
  auto jobs = printer->list_jobs(20);
  ASSERT_TRUE(jobs.has_value());
  ASSERT_EQ(jobs->size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ((*jobs)[i].id, ids[i]);
}

TEST_F(CupsSpoolerTest, ClearingEmptiesOnlyThatQueue) {
  add_queue("Stuck", held_queue());
  add_queue("Other", held_queue());
  submit("Stuck", "one");
  submit("Stuck", "two", /*hold=*/true);
  submit("Other", "keep me");

  auto outcome = spooler_.clear_queue("Stuck");
  EXPECT_EQ(outcome.kind, QueueClearOutcome::Kind::cleared) << outcome.detail;
  auto stuck = spooler_.open_printer("Stuck");
  auto other = spooler_.open_printer("Other");
  ASSERT_NE(stuck, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(stuck->list_jobs(20)->size(), 0u);
  EXPECT_EQ(other->list_jobs(20)->size(), 1u);

  EXPECT_EQ(spooler_.clear_queue("Stuck").kind, QueueClearOutcome::Kind::cleared);
  EXPECT_EQ(spooler_.clear_queue("No such queue").kind, QueueClearOutcome::Kind::cleared);
}

// The scan's one listing of every queue gives what listing queue by queue gives
// (the seam's own default): jobs of interleaved queues, held and pending, a name
// that starts another's, the cap per queue.
TEST_F(CupsSpoolerTest, ListingEveryQueueAtOnceGivesEachQueuesOwnListing) {
  add_queue("Stuck", held_queue());
  add_queue("Stuck_2", held_queue());
  add_queue("Idle");
  submit("Stuck_2", "first");
  submit("Stuck", "second", /*hold=*/true);
  submit("Stuck_2", "third", /*hold=*/true);
  submit("Stuck", "fourth");
  submit("Stuck", "fifth");

  struct QueueByQueue final : Spooler {
    explicit QueueByQueue(Spooler& real) : real(real) {}
    std::vector<SpoolerPrinterInfo> enumerate_printers() override { return real.enumerate_printers(); }
    std::unique_ptr<SpoolerPrinter> open_printer(const std::string& name) override { return real.open_printer(name); }
    QueueClearOutcome clear_queue(const std::string& name) override { return real.clear_queue(name); }
    Spooler& real;
  } queue_by_queue(spooler_);

  auto text = [](const std::vector<SpoolerQueueListing>& listing) {
    std::string out;
    for (const auto& q : listing) {
      out += q.printer.name + " (" + q.printer.description + ", " + std::to_string(q.printer.flags) + "):";
      for (const auto& j : q.jobs)
        out += " " + std::to_string(j.id) + "/" + j.document.value_or("-") + "/" + std::to_string(j.status);
      out += "\n";
    }
    return out;
  };
  for (std::uint32_t cap : {20u, 2u, 1u}) {
    auto at_once = spooler_.enumerate_printers_with_jobs(cap);
    EXPECT_EQ(text(at_once), text(queue_by_queue.enumerate_printers_with_jobs(cap))) << "cap " << cap;
    ASSERT_EQ(at_once.size(), 3u);
  }
  auto listing = spooler_.enumerate_printers_with_jobs(20);
  std::map<std::string, std::size_t> counts;
  for (const auto& q : listing) counts[q.printer.name] = q.jobs.size();
  EXPECT_EQ(counts, (std::map<std::string, std::size_t>{{"Idle", 0}, {"Stuck", 3}, {"Stuck_2", 2}}));
}

TEST_F(CupsSpoolerTest, ARefusedCancelIsReportedWithCupsText) {
  QueueOptions options = held_queue();
  options.no_cancel = true;
  add_queue("Guarded", options);
  submit("Guarded", "stays");
  auto outcome = spooler_.clear_queue("Guarded");
  EXPECT_EQ(outcome.kind, QueueClearOutcome::Kind::returned_error);
  EXPECT_EQ(outcome.detail, "Forbidden");
  auto printer = spooler_.open_printer("Guarded");
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer->list_jobs(20)->size(), 1u);
}

// ---- launcher --------------------------------------------------------------

// Children of this process in /proc: pid -> (state, session id, command name).
struct ChildInfo {
  char state;
  int session;
  std::string comm;
};
std::map<int, ChildInfo> children() {
  std::map<int, ChildInfo> out;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string stat = read_file(entry.path() / "stat");
    auto open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    char state;
    int ppid, pgrp, session;
    rest >> state >> ppid >> pgrp >> session;
    if (ppid == getpid()) out[std::stoi(name)] = {state, session, stat.substr(open + 1, close - open - 1)};
  }
  return out;
}

TEST(PosixLauncher, AMissingProgramGivesTheSystemText) {
  PosixLauncher launcher;
  auto started = launcher.start_detached({"tarvik-no-such-program", "--flag"});
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.error(), "No such file or directory");
}

TEST(PosixLauncher, StartsInItsOwnSessionAndLeavesNoZombie) {
  PosixLauncher launcher;
  TempDir dir;
  fs::path marker = dir.path / "ran";
  ASSERT_TRUE(launcher.start_detached({"touch", marker.string()}).ok());
  ASSERT_TRUE(launcher.start_detached({"sleep", "30"}).ok());

  std::optional<std::pair<int, ChildInfo>> sleeper;
  bool zombie = true;
  for (int i = 0; i < 100; ++i) {
    auto kids = children();
    zombie = false;
    sleeper.reset();
    for (const auto& [pid, info] : kids) {
      if (info.state == 'Z') zombie = true;
      if (info.comm == "sleep") sleeper = {pid, info};
    }
    if (!zombie && fs::exists(marker) && sleeper) break;
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(fs::exists(marker));
  EXPECT_FALSE(zombie);
  ASSERT_TRUE(sleeper.has_value());
  EXPECT_EQ(sleeper->second.session, sleeper->first);  // it leads a session of its own
  kill(sleeper->first, SIGTERM);
}

TEST(PosixLauncher, TheBluetoothSettingsToolIsTheFirstInstalled) {
  struct Case {
    std::vector<std::string> installed;
    std::vector<std::string> command;
  };
  const Case cases[] = {
      {{}, {"blueman-manager"}},
      {{"bluedevil-wizard"}, {"bluedevil-wizard"}},
      {{"blueberry", "bluedevil-wizard"}, {"blueberry"}},
      {{"gnome-control-center", "blueberry"}, {"gnome-control-center", "bluetooth"}},
      {{"blueman-manager", "gnome-control-center"}, {"blueman-manager"}},
  };
  for (const auto& c : cases) {
    TempDir bin;
    for (const auto& program : c.installed) {
      write_file(bin.path / program, "#!/bin/sh\n");
      fs::permissions(bin.path / program, fs::perms::owner_all);
    }
    write_file(bin.path / "blueberry-not-executable", "");
    ScopedEnv path("PATH", bin.path.string());
    EXPECT_EQ(PosixLauncher().bluetooth_settings_command(), c.command);
  }
}

TEST(PosixLauncher, ResourcesSitBesideTheExecutable) {
  auto dir = PosixLauncher().resource_dir();
  ASSERT_TRUE(dir.ok()) << dir.error();
  fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(fs::path(*dir), exe.parent_path() / "resources");
  PosixLauncher launcher;
  fs::path installer = fs::path(*dir) / launcher.installer_file_name();
  ASSERT_TRUE(fs::exists(installer));
  EXPECT_NE(fs::status(installer).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(launcher.installer_command(installer.string()), std::vector<std::string>{installer.string()});
}

}  // namespace
}  // namespace tarvik::platform::linux_impl
