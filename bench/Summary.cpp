/*
 * TMedianReporter keeps one CPU time per benchmark function name as the console table prints:
 * medians of repeated runs, single runs otherwise, and the error message of any run that failed.
 * PrintSummary is called after the runs. It lists the failures first, then looks up each figure's
 * product and reference times, preferring a median to a single time. It prints their ratio against
 * the bar, or a pending line when either time is missing.
 */
#include "bench/Summary.h"

#include <cstdio>

namespace {

double ToNanoseconds(double Value, benchmark::TimeUnit Unit) {
  switch (Unit) {
    case benchmark::kNanosecond: return Value;
    case benchmark::kMicrosecond: return Value * 1e3;
    case benchmark::kMillisecond: return Value * 1e6;
    case benchmark::kSecond: return Value * 1e9;
  }
  // A unit the switch does not name leaves the value as it is.
  return Value;
}

std::string BarText(const TFigure& Figure) {
  char text[48];
  // A target-only bar of 1.5 reads "target<=1.50x"; a gating one reads "<=1.50x".
  std::snprintf(text, sizeof text, "%s<=%.2fx", Figure.TargetOnly ? "target" : "", Figure.Bar);
  return text;
}

}  // namespace

void TMedianReporter::ReportRuns(const std::vector<Run>& Reports) {
  ConsoleReporter::ReportRuns(Reports);
  for (const Run& run : Reports) {
    const std::string name = run.run_name.function_name;
    // A failure under a name makes Lookup refuse that name, even if another run of the same name
    // succeeded.
    if (run.error_occurred) {
      Failures_[name] = run.error_message;
      continue;
    }
    const double nanoseconds = ToNanoseconds(run.GetAdjustedCPUTime(), run.time_unit);
    // Aggregates other than the median, such as mean or standard deviation, are dropped.
    if (run.run_type == Run::RT_Aggregate) {
      if (run.aggregate_name == "median") Medians_[name] = nanoseconds;
    } else {
      Singles_[name] = nanoseconds;
    }
  }
}

bool TMedianReporter::Lookup(const std::string& Name, double& Nanoseconds) const {
  if (Failed(Name)) return false;
  if (auto median = Medians_.find(Name); median != Medians_.end()) {
    Nanoseconds = median->second;
    return true;
  }
  if (auto single = Singles_.find(Name); single != Singles_.end()) {
    Nanoseconds = single->second;
    return true;
  }
  return false;
}

void TMedianReporter::PrintSummary(const std::vector<TFigure>& Figures) const {
  for (const auto& [name, message] : Failures_)
    std::printf("note: %s did not run: %s\n", name.c_str(), message.c_str());
  for (const TFigure& figure : Figures) {
    double product = 0, reference = 0;
    // A reference of zero or less would make the ratio meaningless, so such a figure is printed as
    // pending.
    if (!Lookup(figure.Benchmark, product) || !Lookup(figure.Reference, reference) || reference <= 0) {
      std::printf("%s\n", PendingLine(figure.Name, figure.Unit, BarText(figure)).c_str());
      continue;
    }
    // For example, 3 ns against 2 ns gives 1.5, which holds against a bar of 1.5 and fails against
    // 1.4.
    const double ratio = product / reference;
    std::printf("%s %.4g %s %.4g %.3f %s %s\n", figure.Name.c_str(), product / figure.Divisor,
                figure.Unit.c_str(), reference / figure.Divisor, ratio, BarText(figure).c_str(),
                ratio <= figure.Bar ? "holds" : "fails");
  }
  std::fflush(stdout);
}

std::string PendingLine(const std::string& Name, const std::string& Unit, const std::string& Bar) {
  return Name + " pending " + Unit + " pending pending " + Bar + " pending";
}
