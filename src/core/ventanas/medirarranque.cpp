#include "core/ventanas/medirarranque.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace rvx {

namespace {

// Respaldo cuando el sistema no dice cuándo nació el proceso: desde la carga de este programa.
const QElapsedTimer& relojDeCarga() {
    static QElapsedTimer r = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return r;
}
[[maybe_unused]] const bool iniciado = (relojDeCarga(), true);

// Un filtro de toda la aplicación: el primer pintado de cualquier control de la ventana cuenta;
// la medición se toma cuando ese ciclo de pintado terminó.
class VigiaPintado : public QObject {
public:
    explicit VigiaPintado(QWidget* ventana) : QObject(ventana), ventana_(ventana) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!visto_ && e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == ventana_) {
            visto_ = true;
            QTimer::singleShot(0, ventana_, [] {
                std::printf("%lld\n", static_cast<long long>(milisegundosDesdeInicioProceso()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget* ventana_;
    bool visto_ = false;
};

}  // namespace

qint64 milisegundosDesdeInicioProceso() {
    // /proc/self/stat, campo 22: inicio del proceso en tics desde el arranque del sistema.
    QFile f(QStringLiteral("/proc/self/stat"));
    timespec ahora{};
    if (f.open(QIODevice::ReadOnly) && clock_gettime(CLOCK_BOOTTIME, &ahora) == 0) {
        const QByteArray linea = f.readAll();
        const qsizetype fin = linea.lastIndexOf(')');  // el nombre del programa puede tener espacios
        const QList<QByteArray> campos = linea.mid(fin + 2).split(' ');
        bool ok = false;
        const qint64 tics = campos.value(19).toLongLong(&ok);  // campo 22 = tercero + 19
        const long porSegundo = sysconf(_SC_CLK_TCK);
        if (ok && porSegundo > 0) {
            const qint64 ahoraMs = qint64(ahora.tv_sec) * 1000 + ahora.tv_nsec / 1000000;
            return ahoraMs - tics * 1000 / porSegundo;
        }
    }
    return relojDeCarga().elapsed();
}

void medirPrimerPintado(QWidget* ventana) { qApp->installEventFilter(new VigiaPintado(ventana)); }

}  // namespace rvx
