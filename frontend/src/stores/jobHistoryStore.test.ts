import { describe, expect, it, vi } from "vitest";
import { HISTORY_LIMIT, type NewPrintJob, createJobHistoryStore } from "./jobHistoryStore";

const KEY = "tarvik_print_job_history";
const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const ISO_MS = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;

const job = (title: string, extra: Partial<NewPrintJob> = {}): NewPrintJob => ({
  title,
  printerName: "P",
  printerType: "spooler",
  copies: 1,
  size: { width: 58, height: 40 },
  elementsCount: 0,
  status: "success",
  ...extra,
});

describe("JobHistoryStore loading", () => {
  it.each([
    ["absent", null],
    ["empty", ""],
    ["not JSON", "[{"],
    ["JSON object", '{"jobs":[]}'],
  ])("starts with the seed when the value is %s, without writing", (_name, stored) => {
    if (stored !== null) localStorage.setItem(KEY, stored);
    const jobs = createJobHistoryStore().getState().jobs;
    expect(jobs.map((j) => j.id)).toEqual(["job-init-01", "job-init-02"]);
    expect(localStorage.getItem(KEY)).toBe(stored);
  });

  it("takes a stored array as it stands, an empty one included", () => {
    localStorage.setItem(KEY, "[]");
    expect(createJobHistoryStore().getState().jobs).toEqual([]);
    localStorage.setItem(KEY, '[{"id":"a","anything":1}]');
    expect(createJobHistoryStore().getState().jobs).toEqual([{ id: "a", anything: 1 }]);
  });

  it("dates the seed entries 45 minutes and 3 hours back, with their sizes", () => {
    const now = Date.parse("2024-06-01T12:00:00.000Z");
    vi.useFakeTimers({ now, toFake: ["Date"] });
    try {
      const [first, second] = createJobHistoryStore().getState().jobs;
      expect(first.timestamp).toBe("2024-06-01T11:15:00.000Z");
      expect(second.timestamp).toBe("2024-06-01T09:00:00.000Z");
      expect(first.size).toEqual({ width: 101.6, height: 152.4, name: '4"×6" Shipping' });
      expect(second).toMatchObject({ printerType: "serial", copies: 5, size: { width: 58, height: 40, name: "58×40mm" } });
      expect(first.document).toBeUndefined();
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("JobHistoryStore operations", () => {
  it.each([
    ["no id or timestamp", {}, (r: { id: string; timestamp: string }) => UUID_V4.test(r.id) && ISO_MS.test(r.timestamp)],
    ["empty id and timestamp", { id: "", timestamp: "" }, (r: { id: string; timestamp: string }) => UUID_V4.test(r.id) && ISO_MS.test(r.timestamp)],
    ["its own id and timestamp", { id: "mine", timestamp: "2020-01-01T00:00:00.000Z" }, (r: { id: string; timestamp: string }) => r.id === "mine" && r.timestamp === "2020-01-01T00:00:00.000Z"],
  ])("addJob with %s", (_name, extra, check) => {
    const store = createJobHistoryStore();
    const record = store.getState().addJob(job("new", extra));
    expect(check(record)).toBe(true);
    expect(store.getState().jobs[0]).toEqual(record);
    expect(JSON.parse(localStorage.getItem(KEY)!)[0]).toEqual(record);
  });

  it("keeps the newest 100: the 101st entry drops the oldest", () => {
    localStorage.setItem(KEY, "[]");
    const store = createJobHistoryStore();
    for (let i = 1; i <= HISTORY_LIMIT + 1; i++) store.getState().addJob(job(`job ${i}`));
    const titles = store.getState().jobs.map((j) => j.title);
    expect(titles).toHaveLength(100);
    expect(titles[0]).toBe("job 101");
    expect(titles[99]).toBe("job 2");
    expect(JSON.parse(localStorage.getItem(KEY)!)).toHaveLength(100);
  });

  it("deleteJob removes every entry with the id", () => {
    localStorage.setItem(KEY, JSON.stringify([{ id: "x" }, { id: "y" }, { id: "x" }]));
    const store = createJobHistoryStore();
    store.getState().deleteJob("x");
    expect(store.getState().jobs).toEqual([{ id: "y" }]);
    expect(localStorage.getItem(KEY)).toBe('[{"id":"y"}]');
  });

  it("clearHistory survives a restart; removing the key brings the seed back", () => {
    createJobHistoryStore().getState().clearHistory();
    expect(localStorage.getItem(KEY)).toBe("[]");
    expect(createJobHistoryStore().getState().jobs).toEqual([]);
    localStorage.removeItem(KEY);
    expect(createJobHistoryStore().getState().jobs).toHaveLength(2);
  });

  it("adds in memory when storage refuses writes", () => {
    const store = createJobHistoryStore();
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("blocked");
    });
    store.getState().addJob(job("kept"));
    expect(store.getState().jobs[0].title).toBe("kept");
  });
});
