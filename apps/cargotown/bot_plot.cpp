/*
 * Draws a bot run as two stacked SVG charts over the same time axis. WriteBotPlot derives the axis
 * ranges from the samples and locations, then Frame and Line place everything through a Chart,
 * which maps minutes and values to picture units. The text is built in memory and written to the
 * file in one go at the end.
 */
#include "apps/cargotown/bot_plot.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace driver {

namespace {

constexpr double kWidth = 900, kChartHeight = 260, kLeft = 70, kRight = 20, kTop = 40;
constexpr double kGap = 60;

// Maps a run's samples into one chart of the picture.
struct Chart {
    // WriteBotPlot fills these fields by position, so their order matters.
    double top = 0;
    double xMax = 1;  // minutes
    double yMin = 0, yMax = 1;
    // The plot area is 810 wide: minute 0 lands at 70, xMax at 880, and 30 of 60 minutes at 475.
    double X(double minutes) const { return kLeft + (kWidth - kLeft - kRight) * minutes / xMax; }
    // SVG's y axis points down, so the value is flipped: yMin lies on the bottom edge and yMax on
    // the top. The two must differ, or this divides by zero.
    double Y(double value) const {
        return top + kChartHeight * (1 - (value - yMin) / (yMax - yMin));
    }
};

void Frame(std::ostream& svg, const Chart& c, const std::string& title) {
    svg << "<rect x='" << kLeft << "' y='" << c.top << "' width='" << kWidth - kLeft - kRight
        << "' height='" << kChartHeight << "' fill='none' stroke='#999'/>\n";
    svg << "<text x='" << kLeft << "' y='" << c.top - 8 << "'>" << title << "</text>\n";
    // Wider gaps on longer runs keep the labels apart: 150 minutes get a label every 30, 60 every
    // 10, and 40 every 5.
    double step = c.xMax > 120 ? 30 : c.xMax > 40 ? 10 : 5;
    for (double m = 0; m <= c.xMax; m += step)
        svg << "<text x='" << c.X(m) << "' y='" << c.top + kChartHeight + 16
            << "' text-anchor='middle'>" << m << "</text>\n";
}

void Line(std::ostream& svg, const Chart& c, const BotRun& run, bool money,
          const std::string& colour) {
    svg << "<polyline fill='none' stroke='" << colour << "' stroke-width='2' points='";
    for (const BotSample& s : run.samples) {
        // Amounts below 1 are drawn as 1, because the logarithm of 0 is minus infinity and would
        // spoil the line.
        double value = money ? std::log10(std::max(1.0, s.money)) : s.progress;
        svg << c.X(s.time / 60) << "," << c.Y(value) << " ";
    }
    svg << "'/>\n";
}

}  // namespace

bool WriteBotPlot(const BotRun& run, const std::string& path) {
    // The last sample ends the axis, so samples must be in time order. At least one minute keeps X
    // from dividing by zero.
    double minutes = run.samples.empty() ? 1 : std::max(1.0, run.samples.back().time / 60);
    // Rounded up to a whole power of ten, and at least one: a peak of 2500 has logarithm 3.4, so
    // the axis ends at 1e4.
    double topMoney = 1;
    for (const BotSample& s : run.samples)
        topMoney = std::max(topMoney, std::ceil(std::log10(std::max(1.0, s.money))));
    Chart money{kTop, minutes, 0, topMoney};
    Chart progress{kTop + kChartHeight + kGap, minutes, 0,
                   std::max(1.0, static_cast<double>(run.locations.size()))};
    std::ostringstream svg;
    double height = progress.top + kChartHeight + 40;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='" << height
        << "' font-family='sans-serif' font-size='12'>\n<rect width='100%' height='100%' "
        << "fill='white'/>\n";
    const BotSettings& s = run.settings;
    Frame(svg, money,
          "money (log scale): " + s.strategy + ", ads " + (s.ads ? "all" : "none") + ", seed " +
              std::to_string(s.seed));
    for (int p = 0; p <= static_cast<int>(topMoney); ++p)
        svg << "<text x='" << kLeft - 6 << "' y='" << money.Y(p) + 4 << "' text-anchor='end'>1e"
            << p << "</text>\n";
    Line(svg, money, run, true, "#2a7");
    Frame(svg, progress, "progress: locations done, with the share of the current one");
    for (int p = 0; p <= static_cast<int>(progress.yMax); ++p)
        svg << "<text x='" << kLeft - 6 << "' y='" << progress.Y(p) + 4 << "' text-anchor='end'>"
            << p << "</text>\n";
    Line(svg, progress, run, false, "#27c");
    svg << "<text x='" << kWidth / 2 << "' y='" << height - 8
        << "' text-anchor='middle'>simulated minutes</text>\n</svg>\n";
    std::ofstream file(path);
    file << svg.str();
    // A file that could not be opened leaves the stream failed, which makes this false.
    return static_cast<bool>(file);
}

}  // namespace driver
