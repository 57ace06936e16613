// Yes/no and message boxes. The desktop window turns these into real system dialogs.

export function confirmBox(question: string): boolean {
  try {
    return window.confirm(question);
  } catch {
    return false;
  }
}

export function messageBox(text: string): void {
  try {
    window.alert(text);
  } catch {
    // No way to show it; the action it reports on is already done.
  }
}
