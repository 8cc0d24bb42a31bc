#pragma once
// The closing summary: each figure is a product benchmark set against a reference benchmark
// of the same run, both taken as the median CPU time of their repetitions.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

struct TFigure {
  std::string Name;
  std::string Benchmark;  // the product's code
  std::string Reference;  // the best plain code for the same job
  std::string Unit;       // "ns/px" or "ms"
  double Divisor = 1;     // nanoseconds per iteration are divided by this for Unit
  double Bar = 1;         // the largest acceptable ratio
  bool TargetOnly = false;  // a goal to report, not a gate
};

// Prints the console table as usual and keeps one time per benchmark: the median when the
// run had repetitions, else the time of its single run.
class TMedianReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only for a terminal, so that a saved log reads cleanly.
  explicit TMedianReporter(bool Colour)
      : ConsoleReporter(Colour ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& Reports) override;

  // "NAME VALUE UNIT REFERENCE_VALUE RATIO BAR holds|fails", one line per figure; "pending"
  // in place of the numbers of a figure whose benchmarks did not run.
  void PrintSummary(const std::vector<TFigure>& Figures) const;

 private:
  // Nanoseconds of CPU time per iteration.
  std::map<std::string, double> Medians_;
  std::map<std::string, double> Singles_;
  bool Failed(const std::string& Name) const { return Failures_.count(Name) != 0; }
  std::map<std::string, std::string> Failures_;
  bool Lookup(const std::string& Name, double& Nanoseconds) const;
};

// A summary line of a figure measured elsewhere or not yet measurable.
std::string PendingLine(const std::string& Name, const std::string& Unit, const std::string& Bar);
