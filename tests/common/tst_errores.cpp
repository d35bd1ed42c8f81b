// Traductores de errores de base y de disco, manejador estándar de las operaciones y errores de archivo.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>

#include "common/errores.h"
#include "core/errorbd.h"
#include "core/mensajes.h"

using namespace rvx;

// Registers Icono and Botones as metatypes so they can be data-table columns and be read back with
// QFETCH.
Q_DECLARE_METATYPE(rvx::Icono)
Q_DECLARE_METATYPE(rvx::Botones)

namespace {
// Un paso que falla con el error dado las primeras "fallas" veces y después anda.
struct PasoQueFalla {
    // Error number thrown while the step is still failing.
    int numero;
    // How many leading calls throw. With fallas 1, the first call throws and the second returns
    // normally.
    int fallas;
    // Selects which exception is thrown: ErrorDisco when true, ErrorBD otherwise.
    bool disco = false;
    int corridas = 0;
    // The counter is bumped before the check, so corridas counts failing and succeeding calls
    // alike. Tests read it to see how many times a handler repeated the step.
    void operator()() {
        ++corridas;
        if (corridas > fallas) return;
        if (disco) throw ErrorDisco(numero);
        // The ErrorBD carries the text from textoErrorBD, so the message for an unhandled error
        // can be built from it.
        throw ErrorBD(numero, textoErrorBD(numero));
    }
};
}  // namespace

// Checks how base and disk error numbers become dialogs, and how ManejadorEstandar drives a list
// of steps from the answer. Also covers how its messages are titled and how file failures become
// ErrorDisco numbers. GrabadorMensajes is created first in each test; it collects the messages
// shown and supplies the queued answers.
class TstErrores : public QObject {
    Q_OBJECT

private slots:
    // Each row feeds one number to one translator. An empty texto means that translator does not
    // handle the number. For example, "base 61" checks that 61 is known only to the disk
    // translator.
    void traductores_data() {
        QTest::addColumn<bool>("disco");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("texto");  // vacío: no es de ese traductor
        QTest::addColumn<Icono>("icono");
        QTest::addColumn<Botones>("botones");

        const auto RC = Botones::ReintentarCancelar;
        QTest::newRow("3260") << false << 3260 << "Imposible grabar en este momento." << Icono::Informacion << RC;
        QTest::newRow("3186") << false << 3186 << "Imposible actualizar en este momento." << Icono::Informacion << RC;
        QTest::newRow("3197") << false << 3197 << "La información ha sido cambiada por otro usuario." << Icono::Pregunta << RC;
        QTest::newRow("3022") << false << 3022
                              << "La información ya existe o fue dada de alta por otro usuario.\nImposible terminar transacción."
                              << Icono::Informacion << RC;
        QTest::newRow("base 3075") << false << 3075 << QString() << Icono::Ninguno << RC;
        QTest::newRow("base 61") << false << 61 << QString() << Icono::Ninguno << RC;

        const auto E = Icono::Exclamacion;
        QTest::newRow("54") << true << 54 << "Modo de archivo incorrecto." << E << RC;
        QTest::newRow("55") << true << 55 << "El archivo ya está abierto." << E << RC;
        QTest::newRow("57") << true << 57 << "Error E/S del dispositivo." << E << RC;
        QTest::newRow("61") << true << 61 << "Disco está lleno.\n¿Continua?" << E << Botones::SiNo;
        QTest::newRow("62") << true << 62 << "La entrada de datos ha sobrepasado el final del archivo." << E << RC;
        QTest::newRow("64") << true << 64 << "Nombre o número de archivo incorrecto." << E << RC;
        QTest::newRow("68") << true << 68 << "El Dispositivo no está disponible." << E << RC;
        QTest::newRow("71") << true << 71 << "El disco no está listo..." << E << RC;
        QTest::newRow("76") << true << 76 << "No se encontró ruta de acceso." << E << RC;
        QTest::newRow("disco 3260") << true << 3260 << QString() << Icono::Ninguno << RC;
        QTest::newRow("disco 70") << true << 70 << QString() << Icono::Ninguno << RC;
    }

    void traductores() {
        QFETCH(bool, disco);
        QFETCH(int, numero);
        QFETCH(QString, texto);
        QFETCH(Icono, icono);
        QFETCH(Botones, botones);

        GrabadorMensajes grabador;
        // Una respuesta que no es la segura: se ve que el traductor devuelve lo que se pulsó.
        const Respuesta pulsada = botones == Botones::SiNo ? Si : Reintentar;
        // The answer must be queued before the translator runs, because the translator reads it
        // when its message is shown.
        grabador.responder(pulsada);
        const int r = disco ? TraducirErrorDisco(numero) : TraducirErrorBase(numero);
        if (texto.isEmpty()) {
            // Numbers the translator does not handle show nothing and return a fixed value: 21
            // from the disk translator, 0 from the base one.
            QCOMPARE(r, disco ? 21 : 0);
            QVERIFY(grabador.mostrados.isEmpty());
            return;
        }
        // The translator returns the queued answer unchanged. For example, SiNo rows queue Si and
        // expect int(Si) back.
        QCOMPARE(r, int(pulsada));
        QCOMPARE(grabador.mostrados.size(), 1);
        const Mensaje& m = grabador.mostrados.front();
        QCOMPARE(m.texto, texto);
        // The title depends only on which translator ran, not on the number.
        QCOMPARE(m.titulo, disco ? QStringLiteral("Error de Disco") : QStringLiteral("Atención"));
        QCOMPARE(m.icono, icono);
        QCOMPARE(m.botones, botones);
    }

    // Qué hace la operación según la respuesta al traductor.
    void manejador_data() {
        QTest::addColumn<int>("numero");
        QTest::addColumn<bool>("disco");
        // respuesta is the int value of the queued answer. With 0 nothing is queued.
        QTest::addColumn<int>("respuesta");      // 0: ninguna encolada
        QTest::addColumn<int>("corridasPaso");   // veces que corrió el paso que falló
        QTest::addColumn<bool>("siguienteCorre");
        QTest::addColumn<QStringList>("textos");

        const QString grabar = QStringLiteral("Imposible grabar en este momento.");
        const QString lleno = QStringLiteral("Disco está lleno.\n¿Continua?");
        // PasoQueFalla fails once. Reintentar makes the handler run the same step again, and it
        // succeeds, so corridas is 2 and the last step still runs. The earlier step is not
        // repeated.
        QTest::newRow("reintentar repite solo el paso") << 3260 << false << int(Reintentar) << 2 << true << QStringList{grabar};
        QTest::newRow("cancelar deja sin otro mensaje") << 3260 << false << int(Cancelar) << 1 << false << QStringList{grabar};
        QTest::newRow("ignorar sigue con el siguiente") << 3197 << false << int(Ignorar) << 1 << true
                                                        << QStringList{QStringLiteral("La información ha sido cambiada por otro usuario.")};
        QTest::newRow("abortar deja") << 3022 << false << int(Abortar) << 1 << false
                                      << QStringList{QStringLiteral("La información ya existe o fue dada de alta por otro usuario.\n"
                                                                    "Imposible terminar transacción.")};
        // 3075 is not translated, so the handler shows "Error Nº: 3075" plus the ErrorBD
        // description. It then leaves the operation without asking anything.
        QTest::newRow("desconocido se muestra una vez") << 3075 << false << 0 << 1 << false
                                                        << QStringList{QStringLiteral("Error Nº: 3075\n") + textoErrorBD(3075)};
        QTest::newRow("disco lleno, No deja") << 61 << true << int(No) << 1 << false << QStringList{lleno};
        // Answering Si to the disk-full question is followed by a second message with the error
        // number. The operation is still left.
        QTest::newRow("disco lleno, Sí muestra el error") << 61 << true << int(Si) << 1 << false
                                                          << QStringList{lleno, QStringLiteral("Error Nº: 61\nDisco lleno.")};
        QTest::newRow("disco, reintentar") << 71 << true << int(Reintentar) << 2 << true
                                           << QStringList{QStringLiteral("El disco no está listo...")};
        // En una operación de disco, un error de la base no lo traduce nadie.
        QTest::newRow("base en operación de disco") << -3260 << true << int(Reintentar) << 1 << false
                                                    << QStringList{QStringLiteral("Error Nº: 3260\n") + textoErrorBD(3260)};
    }

    // Runs three steps (counter, failing step, counter) through ejecutar. It then checks how many
    // times each ran, whether the operation completed or was left, which error was kept and which
    // messages were shown.
    void manejador() {
        QFETCH(int, numero);
        QFETCH(bool, disco);
        QFETCH(int, respuesta);
        QFETCH(int, corridasPaso);
        QFETCH(bool, siguienteCorre);
        QFETCH(QStringList, textos);

        GrabadorMensajes grabador;
        if (respuesta) grabador.responder(Respuesta(respuesta));
        // Un número negativo pide lanzar el error de la base aunque la operación sea de disco.
        PasoQueFalla falla{std::abs(numero), 1, disco && numero > 0};
        int antes = 0, despues = 0;
        ManejadorEstandar m(QStringLiteral("Retenciones"), QStringLiteral("Actualizar"), disco);
        // std::ref passes the step by reference, so falla.corridas reflects the runs made inside
        // ejecutar.
        const bool completa = m.ejecutar({[&] { ++antes; }, std::ref(falla), [&] { ++despues; }});

        QCOMPARE(antes, 1);
        QCOMPARE(falla.corridas, corridasPaso);
        QCOMPARE(despues, siguienteCorre ? 1 : 0);
        QCOMPARE(completa, siguienteCorre);
        QCOMPARE(m.dejada(), !siguienteCorre);
        // ultimoError keeps the number even when a retry later succeeded.
        QCOMPARE(m.ultimoError(), std::abs(numero));
        QCOMPARE(grabador.textos(), textos);
        // Una operación dejada no corre más pasos.
        int tarde = 0;
        // After a completed operation, paso runs the step and returns true. After a left one, it
        // returns false without running it.
        QCOMPARE(m.paso([&] { ++tarde; }), siguienteCorre);
        QCOMPARE(tarde, siguienteCorre ? 1 : 0);
    }

    // Covers how the dialog title and the label passed to ManejadorEstandar make up the title of
    // the message for an unhandled error. The label goes in parentheses after the title, or after
    // "RVX-Varno" when the title is empty. With etiquetaEnTexto, the title stays bare and the
    // label is appended to the text in «».
    void mensajeDelErrorDesconocido_data() {
        QTest::addColumn<QString>("tituloDialogo");
        QTest::addColumn<bool>("etiquetaEnTexto");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");

        const QString base = QStringLiteral("Error Nº: 3075\nError de sintaxis en la expresión: cNomCalle LIKE");
        QTest::newRow("etiqueta en el título") << "Calendario Fiscal" << false << "Calendario Fiscal (cboATabla)" << base;
        QTest::newRow("sin título de diálogo") << QString() << false << "RVX-Varno (cboATabla)" << base;
        QTest::newRow("entre comillas angulares") << "Generación" << true << "Generación" << base + QStringLiteral("\n«cboATabla»");
    }

    void mensajeDelErrorDesconocido() {
        QFETCH(QString, tituloDialogo);
        QFETCH(bool, etiquetaEnTexto);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);

        GrabadorMensajes grabador;
        ManejadorEstandar m(tituloDialogo, QStringLiteral("cboATabla"), false, etiquetaEnTexto);
        // paso reports failure once the critical message has been accepted. The ErrorBD text
        // becomes the second line.
        QVERIFY(!m.paso([] { throw ErrorBD(3075, QStringLiteral("Error de sintaxis en la expresión: cNomCalle LIKE")); }));
        QCOMPARE(grabador.mostrados.size(), 1);
        const Mensaje& msj = grabador.mostrados.front();
        QCOMPARE(msj.texto, texto);
        QCOMPARE(msj.titulo, titulo);
        QCOMPARE(msj.icono, Icono::Critico);
        QCOMPARE(msj.botones, Botones::Aceptar);
    }

    // Las operaciones de disco ocultan su progreso antes de preguntar, también al reintentar.
    void antesDelMensajeCorreAntesDeCadaPregunta() {
        GrabadorMensajes grabador;
        // One Reintentar per failure. PasoQueFalla below fails twice, so it runs three times.
        grabador.responder(Reintentar);
        grabador.responder(Reintentar);
        QList<qsizetype> mensajesAlOcultar;
        ManejadorEstandar m(QStringLiteral("Generación"), QStringLiteral("Generar"), true, true);
        // The callback records how many messages were already shown when it ran. {0, 1} means it
        // ran once before each of the two questions.
        m.antesDelMensaje([&] { mensajesAlOcultar << grabador.mostrados.size(); });
        PasoQueFalla falla{57, 2, true};
        QVERIFY(m.paso(std::ref(falla)));
        QCOMPARE(falla.corridas, 3);
        QCOMPARE(mensajesAlOcultar, (QList<qsizetype>{0, 1}));
    }

    // Exceptions other than ErrorBD and ErrorDisco escape from paso unchanged and show no message.
    void otrasExcepcionesSiguenDeLargo() {
        GrabadorMensajes grabador;
        ManejadorEstandar m(QString(), QStringLiteral("Actualizar"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, m.paso([] { throw std::logic_error("programa"); }));
        QVERIFY(grabador.mostrados.isEmpty());
    }

    // Fallas reales de archivos, convertidas como lo hace el código que escribe archivos.
    void erroresDeArchivosReales() {
        QTemporaryDir dir;
        // The parent folder does not exist inside the temporary dir, so the open must fail.
        QFile sinCarpeta(dir.filePath(QStringLiteral("no-existe/RET.TXT")));
        QVERIFY(!sinCarpeta.open(QIODevice::WriteOnly));
        // errno is read right after the failed open, before any other call can overwrite it.
        const ErrorDisco ruta = errorDeArchivo(sinCarpeta, errno);
        QCOMPARE(ruta.numero(), errdisco::RutaNoEncontrada);
        // The description names the file, so the message can say which file failed.
        QVERIFY(ruta.descripcion().contains(QLatin1String("RET.TXT")));

        // Runs only where /dev/full exists. Writes to it are accepted into the buffer but fail on
        // flush.
        if (QFile::exists(QStringLiteral("/dev/full"))) {
            QFile lleno(QStringLiteral("/dev/full"));
            QVERIFY(lleno.open(QIODevice::WriteOnly));
            lleno.write(QByteArray(100, 'x'));
            QVERIFY(!lleno.flush());
            QCOMPARE(errorDeArchivo(lleno).numero(), errdisco::DiscoLleno);  // solo con lo que dice Qt
        }

        // Una carpeta no se abre como archivo: nombre incorrecto, no "ruta no encontrada".
        QFile carpeta(dir.path());
        QVERIFY(!carpeta.open(QIODevice::WriteOnly));
        // Here errno is also passed, and the result differs from the missing-folder case above.
        QCOMPARE(errorDeArchivo(carpeta, errno).numero(), errdisco::NombreIncorrecto);
    }
};

// Uses the non-GUI main. The messages are collected by GrabadorMensajes, and no widgets are
// created.
QTEST_GUILESS_MAIN(TstErrores)
#include "tst_errores.moc"
