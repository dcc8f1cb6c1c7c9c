#pragma once
// Registers every lasting-effect card class under its catalogue class name.
void RegisterLastingEffectCards();
