#pragma once
// The skip button's press: drops the action being resolved when it is skippable and marks the
// skip on the card whose step it was. False (nothing changed) when the current action cannot be
// skipped.
bool SkipCurrentAction();
