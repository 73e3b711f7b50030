// Benchmarks that time a whole process: an outside program, or this benchmark's own executable
// started again to run one benchmark of its own that only such a child registers (chosen by an
// environment variable), so that what it measures is the first of its kind in a fresh process.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace benchprocess {

// One run of a program under GNU time: its wall time and peak memory; ok is false when it could
// not be started, ran longer than ten minutes or ended with a status other than 0.
struct Run
{
    bool ok = false;
    double seconds = 0.0;
    double peakMiB = 0.0;
};

inline Run RunProgram(const QString& program, const QStringList& arguments,
                      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
                      QByteArray* output = nullptr)
{
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!output)
        process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-f"), QStringLiteral("%M"), program} + arguments);
    Run run;
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return run;
    run.seconds = double(timer.nsecsElapsed()) * 1e-9;
    const QList<QByteArray> lines = process.readAllStandardError().trimmed().split('\n');
    run.peakMiB = lines.last().toDouble() / 1024.0;
    run.ok = true;
    if (output)
        *output = process.readAllStandardOutput();
    return run;
}

// The program under GNU time, once per iteration: the iteration's time is its wall time (the
// benchmark uses manual time) and the counter peak_MiB its peak memory. A failed run fails the
// benchmark. Its standard output goes into `output` when one is given (the last run's), else nowhere.
inline void TimeProgram(benchmark::State& state, const QString& program, const QStringList& arguments,
                        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                        QByteArray* output = nullptr)
{
    double peak = 0.0;
    for (auto _ : state) {
        const Run run = RunProgram(program, arguments, environment, output);
        if (!run.ok) {
            state.SkipWithError((program + QStringLiteral(" failed")).toStdString().c_str());
            break;
        }
        state.SetIterationTime(run.seconds);
        peak = run.peakMiB;
    }
    state.counters["peak_MiB"] = peak;
}

// How this executable is started again to run only the benchmark `child` (with the further
// arguments), with `variable` set to `value`; the child registers it when it finds the variable
// set (see RegisterChild).
struct ChildCommand
{
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
};

inline ChildCommand MakeChild(const char* variable, const QString& value, const char* child, const QStringList& arguments = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), value);
    return {QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
            QStringList{QStringLiteral("--benchmark_filter=^%1(/|$)").arg(QString::fromLatin1(child))} + arguments,
            environment};
}

// This executable in a child under GNU time, as TimeProgram (see MakeChild).
inline void TimeChild(benchmark::State& state, const char* variable, const QString& value, const char* child,
                      const QStringList& arguments = {}, QByteArray* output = nullptr)
{
    const ChildCommand command = MakeChild(variable, value, child, arguments);
    TimeProgram(state, command.program, command.arguments, command.environment, output);
}

// Registers the child's benchmark, to run once, in a process started by TimeChild only (null
// elsewhere); the function ends the process with a failing status when what it measures fails.
template <class Function> benchmark::internal::Benchmark* RegisterChild(const char* variable, const char* child, Function function)
{
    if (qEnvironmentVariableIsEmpty(variable))
        return nullptr;
    return benchmark::RegisterBenchmark(child, function)->Iterations(1);
}

} // namespace benchprocess
