import { describe, expect, it } from "vitest";
import { latestOnly } from "./latestOnly";

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const settle = () => new Promise((r) => setTimeout(r, 0));

type Step = ["resolve" | "reject", number, string?];

describe("latestOnly", () => {
  it.each<[string, number, Step[], (string | null)[]]>([
    ["one job", 1, [["resolve", 0, "a"]], ["a"]],
    ["a failure gives null", 1, [["reject", 0]], [null]],
    ["in order, only the newest shows", 2, [["resolve", 0, "old"], ["resolve", 1, "new"]], ["new"]],
    ["the older result arriving last is dropped", 2, [["resolve", 1, "new"], ["resolve", 0, "old"]], ["new"]],
    ["an older failure is dropped", 2, [["resolve", 1, "new"], ["reject", 0]], ["new"]],
    ["a newer failure replaces nothing older", 2, [["resolve", 0, "old"], ["reject", 1]], [null]],
    ["three requests, middle arrives first", 3, [["resolve", 1, "b"], ["resolve", 2, "c"], ["resolve", 0, "a"]], ["c"]],
  ])("%s", async (_name, jobs, steps, delivered) => {
    const got: (string | null)[] = [];
    const runner = latestOnly<string>((r) => got.push(r));
    const ds = Array.from({ length: jobs }, () => deferred<string>());
    for (const d of ds) runner.run(() => d.promise);
    for (const [how, i, value] of steps) {
      if (how === "resolve") ds[i].resolve(value!);
      else ds[i].reject(new Error("cannot encode"));
      await settle();
    }
    expect(got).toEqual(delivered);
  });

  it("a job that throws at once counts as a failure", async () => {
    const got: (string | null)[] = [];
    const runner = latestOnly<string>((r) => got.push(r));
    runner.run(() => {
      throw new Error("boom");
    });
    await settle();
    expect(got).toEqual([null]);
  });

  it("tells a job whether it is still the newest", () => {
    const runner = latestOnly<string>(() => undefined);
    const checks: (() => boolean)[] = [];
    runner.run((isCurrent) => (checks.push(isCurrent), new Promise(() => undefined)));
    expect(checks[0]()).toBe(true);
    runner.run((isCurrent) => (checks.push(isCurrent), new Promise(() => undefined)));
    expect([checks[0](), checks[1]()]).toEqual([false, true]);
    runner.dispose();
    expect(checks[1]()).toBe(false);
  });

  it("delivers nothing after dispose", async () => {
    const got: (string | null)[] = [];
    const runner = latestOnly<string>((r) => got.push(r));
    const d = deferred<string>();
    runner.run(() => d.promise);
    runner.dispose();
    d.resolve("late");
    await settle();
    runner.run(() => Promise.resolve("after"));
    await settle();
    expect(got).toEqual([]);
  });
});
