// The Windows meeting point (named mutex + named pipe) on Wine; the Linux one
// has its own test among the integration tests.
#ifdef _WIN32

#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/instance_channel.h"

namespace tarvik::platform {
namespace {

std::string unique_name(const char* what) {
  return std::string(what) + "-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed());
}

// Answers until `stop`, counting the requests it answered.
struct Holder {
  InstanceListener& listener;
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0};
  std::thread thread{[this] {
    while (!stop) {
      if (listener.wait(100) && listener.answer_one([](const std::string& r) { return "got " + r; })) ++answered;
    }
  }};
  ~Holder() {
    stop = true;
    thread.join();
  }
};

TEST(InstancePipe, TheHolderAnswersAndASecondClaimFindsItTakenUntilItIsGone) {
  std::string name = unique_name("window");
  auto first = claim_instance(name);
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(first.value());
  EXPECT_EQ(first.value()->handle(), -1);
  auto second = claim_instance(name);
  ASSERT_TRUE(second) << second.error();
  EXPECT_FALSE(second.value()) << "taken while the first lives";
  {
    Holder holder{*first.value()};
    // More than the pipe's buffer, both ways.
    auto answer = ask_instance(name, std::string(200000, 'x'));
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(answer.value(), "got " + std::string(200000, 'x'));
    auto again = ask_instance(name, "{}");
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again.value(), "got {}");
  }
  first.value().reset();
  auto after = claim_instance(name);
  ASSERT_TRUE(after && after.value()) << "free again once the holder is gone";
}

TEST(InstancePipe, APeerThatSaysNothingIsDroppedAndTheNextOneAnswered) {
  std::string name = unique_name("serve");
  auto claim = claim_instance(name);
  ASSERT_TRUE(claim && claim.value());
  Holder holder{*claim.value()};
  // Connects and then says nothing at all, holding the one pipe instance. The
  // pipe's name: the user's SID and ours.
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  BYTE user[512];
  DWORD size = sizeof user;
  ASSERT_TRUE(GetTokenInformation(token, TokenUser, user, size, &size));
  CloseHandle(token);
  wchar_t* sid = nullptr;
  ASSERT_TRUE(ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user)->User.Sid, &sid));
  std::wstring pipe = L"\\\\.\\pipe\\tarvik-print-" + std::wstring(sid) + L"-" + std::wstring(name.begin(), name.end());
  LocalFree(sid);
  HANDLE silent = CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(silent, INVALID_HANDLE_VALUE) << GetLastError();
  std::thread hang_up([silent] {
    Sleep(4000);
    CloseHandle(silent);
  });
  auto answer = ask_instance(name, "hello");
  hang_up.join();
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer.value(), "got hello");
  // The holder counts once we have hung up.
  for (int i = 0; i < 50 && holder.answered == 0; ++i) Sleep(100);
  EXPECT_EQ(holder.answered.load(), 1);
}

TEST(InstancePipe, AskingWhereNobodyHoldsTheClaimFailsAtOnce) {
  auto answer = ask_instance(unique_name("nobody"), "{}");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().rfind("no running studio answers", 0), 0u) << answer.error();
}

}  // namespace
}  // namespace tarvik::platform

#endif
