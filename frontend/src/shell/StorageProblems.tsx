import { useStorageStatus } from "../stores/storageStatus";
import { Banner } from "../widgets/Banner";

/** What could not be kept or read, above every page until dismissed. */
export function StorageProblems() {
  const problems = useStorageStatus((s) => s.problems);
  if (problems.length === 0) return null;
  return (
    <div className="storage-problems" data-testid="storage-problems">
      {problems.map((p) => (
        <Banner key={p.id} kind="error" text={p.text} onClose={() => useStorageStatus.getState().dismiss(p.id)} />
      ))}
    </div>
  );
}
