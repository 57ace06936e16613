import { expect, test } from "vitest";
import { createJobHistoryStore } from "./jobHistoryStore";

// A history restored from a foreign backup or edited by hand may hold anything.
test.each(["null", "5", '"text"', "[]"])("a history holding %s still deletes and adds", (bad) => {
  localStorage.setItem("tarvik_print_job_history", `[${bad},{"id":"a","title":"A"},{"id":"b","title":"B"}]`);
  const store = createJobHistoryStore();
  store.getState().deleteJob("a");
  expect(store.getState().jobs).toEqual([JSON.parse(bad), { id: "b", title: "B" }]);
  const added = store.getState().addJob({ title: "C" } as never);
  expect(store.getState().jobs[0]).toBe(added);
});
