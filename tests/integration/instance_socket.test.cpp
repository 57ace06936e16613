#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <filesystem>
#include <thread>

#include "platform/instance_channel.h"

namespace tarvik::platform {
namespace {

// A runtime folder of the test's own, as XDG_RUNTIME_DIR.
class InstanceSocket : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvik-instance-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    runtime_ = pattern;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old) saved_ = old;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_) setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(runtime_);
  }
  std::string runtime_;
  std::optional<std::string> saved_;
};

TEST_F(InstanceSocket, TheHolderAnswersAndASecondClaimFindsItTaken) {
  auto first = claim_instance("window");
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(first.value());
  auto second = claim_instance("window");
  ASSERT_TRUE(second) << second.error();
  EXPECT_FALSE(second.value()) << "taken while the first lives";
  EXPECT_EQ(std::filesystem::status(runtime_ + "/tarvik-print").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  // The second claim's look (connect, say nothing) waits first in line and is dropped.
  std::thread holder([&] {
    for (int i = 0; i < 10; ++i) {
      pollfd ready{first.value()->handle(), POLLIN, 0};
      if (poll(&ready, 1, 1000) == 1 && first.value()->answer_one([](const std::string& r) { return "got " + r; }))
        return;
    }
  });
  auto answer = ask_instance("window", std::string(100000, 'x'));
  holder.join();
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer.value(), "got " + std::string(100000, 'x'));

  first.value().reset();
  auto after = claim_instance("window");
  ASSERT_TRUE(after && after.value()) << "free again once the holder is gone";
}

TEST_F(InstanceSocket, ASocketLeftBehindIsTakenOverAndNobodyAnswersForIt) {
  ASSERT_EQ(mkdir((runtime_ + "/tarvik-print").c_str(), 0700), 0);
  std::string path = runtime_ + "/tarvik-print/window.sock";
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);  // bound, never listening: what a crash leaves

  EXPECT_FALSE(ask_instance("window", "{}"));
  auto claim = claim_instance("window");
  ASSERT_TRUE(claim) << claim.error();
  EXPECT_TRUE(claim.value());
}

TEST_F(InstanceSocket, AFolderOthersMayEnterIsRefused) {
  ASSERT_EQ(mkdir((runtime_ + "/tarvik-print").c_str(), 0777), 0);
  chmod((runtime_ + "/tarvik-print").c_str(), 0777);
  auto claim = claim_instance("window");
  ASSERT_FALSE(claim);
  EXPECT_EQ(claim.error(), runtime_ + "/tarvik-print is not a private folder of this user");
  auto ask = ask_instance("window", "{}");
  ASSERT_FALSE(ask);
}

}  // namespace
}  // namespace tarvik::platform
