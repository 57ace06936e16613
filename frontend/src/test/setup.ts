import "@testing-library/jest-dom/vitest";
import { cleanup } from "@testing-library/react";
import { afterEach, beforeEach } from "vitest";
import { resetStorageBacking } from "../stores/storage";
import { useStorageStatus } from "../stores/storageStatus";

beforeEach(() => {
  localStorage.clear();
  resetStorageBacking();
  useStorageStatus.setState({ problems: [] });
});

afterEach(() => {
  cleanup();
  delete (globalThis as { invoke?: unknown }).invoke;
});
