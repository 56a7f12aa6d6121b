#pragma once
// The heat the timing window and the spectator display show: one
// ContextoCorrida on the data module's database, shared by both windows (so
// they share standings, history and the additional-laps state), with the
// signed-in user's level checks. The windows point it at the heat the user
// selected in the heats list (TBaterias) when they are shown, and the
// spectator display at each tick, so it keeps following that heat after the
// timing window closes.

class ContextoCorrida;
class TDM;

// The windows' context of this data module, created on first use and gone with it.
ContextoCorrida& CorridaDasJanelas(TDM& dm);
// The same, pointed at the heat selected in TBaterias (none when the dataset
// is closed or empty).
ContextoCorrida& CorridaSelecionada(TDM& dm);
