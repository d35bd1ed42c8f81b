/*
 * Starts the built program as a separate process, with its environment pointed at the test's
 * profile and an application folder. iniciarPrograma leaves the process running; correrPrograma
 * waits for it and gathers the exit code and both outputs.
 */
#include "apoyo/programa.h"

#include <QProcessEnvironment>
#include <QtTest>

#include "apoyo/entorno.h"

namespace prueba {

void iniciarPrograma(QProcess& p, const Entorno& e, const QStringList& args, const OpcionesPrograma& o) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Without a folder of its own, the child uses the build's application folder.
    entorno.insert(QStringLiteral("RVX_APLICACION"),
                   o.carpetaAplicacion.isEmpty() ? QStringLiteral(RVX_DIR_APLICACION) : o.carpetaAplicacion);
    entorno.insert(QStringLiteral("RVX_PERFIL"), e.perfil());
    if (!o.temporal.isEmpty()) entorno.insert(QStringLiteral("TMPDIR"), o.temporal);
    p.setProcessEnvironment(entorno);
    if (o.enElHijo) p.setChildProcessModifier(o.enElHijo);
    p.start(o.ejecutable.isEmpty() ? QStringLiteral(RVX_EJECUTABLE) : o.ejecutable, args);
    // qFail only records the failure, so the caller goes on with a process that did not start.
    if (!p.waitForStarted()) QTest::qFail("no arrancó el programa", __FILE__, __LINE__);
}

Corrida correrPrograma(const Entorno& e, const QStringList& args, const OpcionesPrograma& o) {
    QProcess p;
    iniciarPrograma(p, e, args, o);
    p.waitForFinished(60000);
    // A crash or kill is reported as code -1 instead of an exit code that has no meaning.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace prueba
