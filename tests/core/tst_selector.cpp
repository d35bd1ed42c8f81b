// Servicio de elección de archivos y carpetas: el gancho de pruebas y el selector en pantalla.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "core/selector.h"
#include "core/ventanas/selectorventana.h"

using namespace rvx;

Q_DECLARE_METATYPE(rvx::TipoSeleccion)

namespace {
void cuandoAparezca(std::function<void(QFileDialog*)> accion) {
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, accion] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        t->stop();
        t->deleteLater();
        accion(d);
    });
    t->start();
}
}  // namespace

class TstSelector : public QObject {
    Q_OBJECT

private slots:
    void ganchoDePruebas() {
        QCOMPARE(elegirCarpeta(QStringLiteral("Destino")), QString());  // sin ventanas nadie elige
        ServicioSelector* original = servicioSelector();
        {
            GrabadorSelector g;
            g.elegirLuego(QStringLiteral("/tmp/Ret202405.txt"));
            g.elegirLuego(QString());
            QCOMPARE(elegirArchivoAbrir(QStringLiteral("Importar Retenciones"), QStringLiteral("Textos (*.txt)"),
                                        QStringLiteral("/tmp")),
                     QStringLiteral("/tmp/Ret202405.txt"));
            QCOMPARE(elegirArchivoGuardar(QStringLiteral("Guardar"), QStringLiteral("Todos (*)")), QString());
            QCOMPARE(elegirCarpeta(QStringLiteral("Carpeta de destino"), QStringLiteral("/media")), QString());

            QCOMPARE(g.titulos(), (QStringList{"Importar Retenciones", "Guardar", "Carpeta de destino"}));
            QCOMPARE(g.pedidos[0].tipo, TipoSeleccion::AbrirArchivo);
            QCOMPARE(g.pedidos[0].filtro, QStringLiteral("Textos (*.txt)"));
            QCOMPARE(g.pedidos[0].inicio, QStringLiteral("/tmp"));
            QCOMPARE(g.pedidos[1].tipo, TipoSeleccion::GuardarArchivo);
            QCOMPARE(g.pedidos[2].tipo, TipoSeleccion::Carpeta);
            QCOMPARE(g.pedidos[2].inicio, QStringLiteral("/media"));
            {
                GrabadorSelector interno;  // anidados: cada uno deja al anterior al terminar
                QCOMPARE(servicioSelector(), &interno);
            }
            QCOMPARE(servicioSelector(), &g);
        }
        QCOMPARE(servicioSelector(), original);
    }

    void enPantalla_data() {
        QTest::addColumn<TipoSeleccion>("tipo");
        QTest::addColumn<QString>("escribir");  // vacío: cancelar
        QTest::addColumn<QString>("elegido");   // relativo a la carpeta de prueba
        QTest::newRow("abrir") << TipoSeleccion::AbrirArchivo << "Ret202405.txt" << "Ret202405.txt";
        QTest::newRow("abrir y cancelar") << TipoSeleccion::AbrirArchivo << QString() << QString();
        QTest::newRow("guardar uno nuevo") << TipoSeleccion::GuardarArchivo << "PAGOS.TXT" << "PAGOS.TXT";
        QTest::newRow("carpeta") << TipoSeleccion::Carpeta << "diskette" << "diskette";
    }

    void enPantalla() {
        QFETCH(TipoSeleccion, tipo);
        QFETCH(QString, escribir);
        QFETCH(QString, elegido);

        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("diskette"));
        QFile f(dir.filePath(QStringLiteral("Ret202405.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        instalarSelectorVentana();
        QString titulo;
        QList<QUrl> lugares;
        bool soloCarpetas = false;
        cuandoAparezca([&](QFileDialog* d) {
            titulo = d->windowTitle();
            lugares = d->sidebarUrls();
            soloCarpetas = d->fileMode() == QFileDialog::Directory;
            if (escribir.isEmpty()) {
                d->reject();
                return;
            }
            auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (nombre) nombre->setText(escribir);
            static_cast<QDialog*>(d)->accept();  // lo que hace el botón Abrir o Guardar
        });
        const QString r = [&] {
            switch (tipo) {
            case TipoSeleccion::AbrirArchivo:
                return elegirArchivoAbrir(QStringLiteral("Importar Retenciones"), QStringLiteral("Textos (*.txt)"), dir.path());
            case TipoSeleccion::GuardarArchivo:
                return elegirArchivoGuardar(QStringLiteral("Importar Retenciones"), QStringLiteral("Textos (*.txt)"), dir.path());
            case TipoSeleccion::Carpeta: return elegirCarpeta(QStringLiteral("Importar Retenciones"), dir.path());
            }
            return QString();
        }();
        setServicioSelector(nullptr);

        QCOMPARE(r, elegido.isEmpty() ? QString() : QDir(dir.path()).filePath(elegido));
        QCOMPARE(titulo, QStringLiteral("Importar Retenciones"));
        QCOMPARE(soloCarpetas, tipo == TipoSeleccion::Carpeta);
        QVERIFY(lugares.contains(QUrl::fromLocalFile(QDir::homePath())));
        // Al elegir carpeta, los medios extraíbles van antes que todo lo demás.
        if (tipo == TipoSeleccion::Carpeta) {
            const QStringList medios = mediosExtraibles();
            for (int i = 0; i < medios.size(); ++i) QCOMPARE(lugares.value(i), QUrl::fromLocalFile(medios[i]));
        }
    }
};

QTEST_MAIN(TstSelector)
#include "tst_selector.moc"
