#pragma once

class QMdiArea;

// QMdiArea has no call of its own for this: lays the minimised documents out
// in a row along the bottom edge of the area.
void arrangeIcons(QMdiArea *area);
