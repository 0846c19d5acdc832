#pragma once

// The charts of the effort and the fault statistics, each on one landscape page. Each draws
// a chart of its own from the window's picture, in the paper look (white, a black value grid,
// a title plainly larger than the labels): the chart on screen stays as it is, also when
// printing fails.

struct AusStatBild;
struct StoStatBild;

void AufwendungenGraphikDrucken(const AusStatBild &bild);
void StoerstatistikGraphikDrucken(const StoStatBild &bild);
