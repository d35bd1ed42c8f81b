// Los disquetes de detalle: los tres registros comparados byte a byte con archivos de referencia,
// las posiciones que importan leídas por separado, las condiciones previas y las órdenes sin ventana.
#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>

#include "apoyo/entorno.h"
#include "apoyo/ordenes.h"
#include "apoyo/programa.h"
#include "apoyo/referencia.h"
#include "core/basedatos.h"
#include "core/errorbd.h"
#include "core/estado.h"
#include "exchange/diskette.h"
#include "exchange/ordenesintercambio.h"
#include "exchange/ventanas/dialogodiskette.h"
#include "exchange/ventanas/frmP530.h"
#include "apoyo/hijos.h"
#include "apoyo/teclado.h"
#include "common/ventanas/selectorcarpeta.h"
#include "core/mensajes.h"
#include "core/selector.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace rvx;
using namespace rvx::intercambio;

namespace {

// The agent's C.U.I.T. as a plain number; it is bound as a double in the inserts, while the orders
// pass it as text, with dashes or without, and the file names use the dashed form 20-12345678-6.
constexpr qint64 kAgente = 20123456786;
// A period is written as the month followed by the four-digit year, so March 2001 is 32001, April
// 42001 and May 52001, matching the "--periodo 03/2001" style arguments and the nPeri* columns set
// in init.
const int kMarzo2001 = 32001;

// An unreadable or missing file yields an empty array, so a byte comparison against expected
// content fails instead of throwing; an empty file and a missing one look the same here.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TstDiskette : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> e_;
    // Folder created fresh for each test, where the orders and windows write the generated files;
    // ventanas relies on it holding nothing else.
    QString destino_;

private slots:
    void initTestCase() { registrarComandosIntercambio(); }
    // Each test gets a new environment and work base, so the inserts below always start from empty
    // tables.
    void init() {
        e_ = std::make_unique<prueba::Entorno>();
        e_->baseDeTrabajo(QStringLiteral("datos"));
        destino_ = e_->ruta(QStringLiteral("destino"));
        QDir().mkpath(destino_);
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, 'AGENTE SA', 'D')"), {double(kAgente)});
        // All three declared periods are set to March 2001 with state 1; ordenes and frmP510
        // change nPeriRet to test requests that do not match it.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nCuit, nPeriRet, nCodEstR, nPeriPer, nCodEstP, nPeriPCta, nCodEstPC) "
                                     "VALUES (?, 32001, 1, 32001, 1, 32001, 1)"),
                      {double(kAgente)});
        // Retenciones: sucursal 3 correlativo 42 por 1.234,56; estados " ", "B", "C" y una anulada; un
        // sujeto sin C.U.I.T. y sin agrupamiento; otra de abril que no entra.
        bd().ejecutarGuion(QStringLiteral(
            "INSERT INTO [8264Reten] (nCuit, nRet, nCuit3, FecRet, nValor, nCantUnit, nImpuesto, nAdicional, nCodConcepto, nCodProd, nCodAgru, cCodComp) VALUES "
            "(20123456786, 3000042, 30500010912, '2001-03-05', 1234.56, 2.5, 30.86, 3.09, 11, 0, 0, ' '),"
            "(20123456786, 3000043, NULL, '2001-03-31', 10, 150, 1500, 150, 22, 7, NULL, 'B'),"
            "(20123456786, 3000044, 30500010912, '2001-03-15', 0.995, 2.5, 0.02, 0, 11, 0, 0, 'C'),"
            "(20123456786, 3000045, 30500010912, '2001-03-16', 500, 2.5, 12.5, 1.25, 11, 0, 0, 'A'),"
            "(20123456786, 3000046, 30500010912, '2001-04-01', 500, 2.5, 12.5, 1.25, 11, 0, 0, ' ');"
            // Percepciones: una nota de crédito de -1.000,00 y un cliente de 12 letras sin C.U.I.T.
            "INSERT INTO [8264Percep] (nCuit, cTipoComp, cComp, nCodConcepto, nCuit3, cRazSoc, nTipDocum, nDocum, FecPer, nMontoImp, nAlicuota, nImpuesto, nAdicional) VALUES "
            "(20123456786, '1', '000100000123', 31, 30500010912, 'FERRETERÍA EL CLAVO SRL', 0, 0, '2001-03-02', 1000, 3, 30, 3),"
            "(20123456786, '3', '000100000124', 31, NULL, 'PÉREZ, JUANA', 1, 23456789, '2001-03-20', -1000, 3, -30, -3);"
            // Pagos a cuenta: un comprador de 20 letras.
            "INSERT INTO [8264PagCta] (nCuit, cTipFact, cFact, FecFact, FecPago, cNombre, nTipDocum, nDocum, cMarca, cModelo, cMotor, cChasis, nTotFact, nMontoImp, nAlicuota, nImpuesto, nAdicional) VALUES "
            "('20123456786', '1', '000100001234', '2001-03-01', '2001-03-10', 'GONZÁLEZ ANA MARÍA X', 2, 20987654321, 'Ford', 'Ka 1.6', 'MT123456', 'CH987654321', 15000.5, 12000, 1.5, 180, 18);"));
    }
    // The shared base is closed before the environment holding its folder is released.
    void cleanup() {
        cerrarBaseDatos();
        e_.reset();
    }

    // Los tres registros contra sus referencias, y las posiciones que las pruebas del organismo miran.
    void registros() {
        // Of the five retentions, the one in state 'A' and the one dated in April are left out,
        // leaving three.
        const auto ret = RegistrosDiskette(bd(), TipoDiskette::Retenciones, Cuit(kAgente), kMarzo2001);
        QCOMPARE(ret.size(), 3);  // la anulada y la de abril no van
        // Branch 3 and correlative 42 of nRet 3000042 come out as two plus six digits.
        QCOMPARE(ret[0].mid(17, 8), QByteArray("03000042"));
        // Amounts go out as eleven digits of cents, nine integer and two decimal: 1234.56 gives
        // 00000123456.
        QCOMPARE(ret[0].mid(52, 11), QByteArray("00000123456"));  // 1.234,56 → 000001234 y 56
        // The NULL nCuit3 of retention 3000043 becomes eleven zeros instead of failing.
        QCOMPARE(ret[1].mid(25, 11), QByteArray("00000000000"));  // sujeto sin C.U.I.T.
        // Position 87 carries cCodComp as stored, here "B".
        QCOMPARE(ret[1].mid(87, 1), QByteArray("B"));
        // 0.995 rounds up to 1.00, so the integer part becomes 1 and the cents 00.
        QCOMPARE(ret[2].mid(52, 11), QByteArray("00000000100"));  // 0,995 → 1,00 sin pasar a "0" y "100"
        const auto per = RegistrosDiskette(bd(), TipoDiskette::Percepciones, Cuit(kAgente), kMarzo2001);
        // The credit note's -1000.00 is written without sign as 100000 cents.
        QCOMPARE(per[1].mid(88, 11), QByteArray("00000100000"));  // la nota de crédito, en valor absoluto
        // Names go out in Latin-1, one byte per letter (É is 0xC9), left-aligned and padded with
        // spaces to 30.
        QCOMPARE(per[1].mid(28, 30), QByteArray("P\xc9REZ, JUANA") + QByteArray(18, ' '));
        const auto pag = RegistrosDiskette(bd(), TipoDiskette::PagosACuenta, Cuit(kAgente), kMarzo2001);
        // In payments on account the 20-letter buyer name is right-aligned in its 30 positions,
        // with 10 leading spaces.
        QCOMPARE(pag[0].mid(29, 30), QByteArray(10, ' ') + "GONZ\xc1LEZ ANA MAR\xcd" "A X");

        QByteArray todo;
        // Types are appended in the order retentions, perceptions, payments on account, each
        // record followed by CR LF, which is the layout the reference file must match.
        for (const auto& [lista, largo] : {std::pair{ret, kLargoRetencion}, {per, kLargoPercepcion}, {pag, kLargoPagoACuenta}})
            for (const QByteArray& r : lista) {
                // Every record must have exactly the fixed length of its type, whatever its
                // content.
                QCOMPARE(r.size(), largo);
                todo += r + "\r\n";
            }
        QVERIFY(prueba::compararConArchivo(todo, QStringLiteral("exchange/referencias/disquetes.txt")));
    }

    // Un importe que no entra en sus nueve cifras no se corta: no se genera nada.
    void valorQueNoCabe() {
        // 1234567890 needs ten integer digits, one more than the field's nine.
        bd().ejecutar(QStringLiteral("UPDATE [8264Reten] SET nValor = 1234567890 WHERE nRet = 3000043"));
        try {
            RegistrosDiskette(bd(), TipoDiskette::Retenciones, Cuit(kAgente), kMarzo2001);
            QFAIL("se generó un registro con un importe que no cabe");
        } catch (const ErrorBD& e) {
            // The whole generation must fail with DatoDemasiadoGrande naming the column, rather
            // than truncating the amount.
            QCOMPARE(e.numero(), errbd::DatoDemasiadoGrande);
            QVERIFY(e.descripcion().contains(QStringLiteral("nValor")));
        }
    }

    // Las órdenes: sin la declaración emitida se rechaza; sin filas, también; dos veces, reemplaza.
    void ordenes() {
        const QString datos = e_->ruta(QStringLiteral("datos"));
        // The C.U.I.T. is given in dashed form; the period is appended per call.
        const QStringList base{QStringLiteral("diskette"), QStringLiteral("retenciones"), QStringLiteral("--carpeta"), datos,
                               QStringLiteral("--cuit"), QStringLiteral("20-12345678-6"), QStringLiteral("--destino"), destino_};
        // La orden abre y cierra la base compartida: la prueba la vuelve a abrir para seguir.
        auto periodoDeclarado = [&](int periodo) {
            // Each order run closes the shared base, so the base is reopened before updating the
            // declared period.
            prueba::Entorno::abrirBaseDeTrabajo(datos);
            bd().ejecutar(QStringLiteral("UPDATE [8264ParAgen] SET nPeriRet = ?"), {periodo});
        };
        // Asking for February while the declared period is March is rejected with exit code 1 and
        // the message on the error output.
        prueba::ResultadoOrden r = prueba::correrOrden(base + QStringList{QStringLiteral("--periodo"), QStringLiteral("02/2001")});
        QCOMPARE(r.codigo, 1);
        QCOMPARE(r.error, kSinDDJJRetenciones + QLatin1Char('\n'));
        periodoDeclarado(42001);
        r = prueba::correrOrden(base + QStringList{QStringLiteral("--periodo"), QStringLiteral("04/2001")});
        // With April declared, the single April retention is enough for success.
        QCOMPARE(r.codigo, 0);  // la de abril
        periodoDeclarado(52001);
        r = prueba::correrOrden(base + QStringList{QStringLiteral("--periodo"), QStringLiteral("05/2001")});
        // May is declared but has no retentions, so the order reports that there are no records.
        QCOMPARE(r.error, kSinRegistros + QLatin1Char('\n'));
        periodoDeclarado(32001);
        // The name is "Ret", the dashed C.U.I.T. and the period as six digits, here 032001.
        const QString archivo = QDir(destino_).filePath(QStringLiteral("Ret20-12345678-6032001.txt"));
        QFile viejo(archivo);
        QVERIFY(viejo.open(QIODevice::WriteOnly));
        // A longer previous file: if the order only overwrote in place, its tail would survive and
        // the byte comparison below would fail.
        viejo.write("otro contenido más largo que el nuevo..............................................................................................................................................................................................................................................................................................................................");
        viejo.close();
        r = prueba::correrOrden(base + QStringList{QStringLiteral("--periodo"), QStringLiteral("03/2001")});
        QCOMPARE(r.codigo, 0);
        // The output reports the native path and the record count, three for March.
        QCOMPARE(r.salida, QStringLiteral("Diskette: %1\nRegistros: 3\n").arg(QDir::toNativeSeparators(archivo)));
        prueba::Entorno::abrirBaseDeTrabajo(datos);
        QByteArray esperado;
        for (const QByteArray& x : RegistrosDiskette(bd(), TipoDiskette::Retenciones, Cuit(kAgente), kMarzo2001)) esperado += x + "\r\n";
        // Exact equality proves the old content was fully replaced.
        QCOMPARE(leer(archivo), esperado);
    }

    // Las ventanas: la carpeta se elige con "..." (el selector de carpetas, con la elección que encola
    // la prueba); frmP510 avisa sin la declaración y genera con ella; frmP520 genera desde el teclado;
    // frmP530 elige de la lista. Cada una termina con "Diskette generado con éxito." y deja en la
    // carpeta elegida el archivo con los registros del período.
    void ventanas() {
        // Shown messages are recorded, and folder requests are answered from a queue instead of
        // opening a dialog.
        GrabadorMensajes mensajes;
        GrabadorSelector carpetas;
        // The choice must be queued before "..." is clicked; the request must have been for a
        // folder, and the field shows the path with native separators.
        auto elegirDestino = [&](QWidget* d) {
            carpetas.elegirLuego(destino_);
            QTest::mouseClick(prueba::boton(d, QStringLiteral("cmdExaminar")), Qt::LeftButton);
            QCOMPARE(int(carpetas.pedidos.last().tipo), int(TipoSeleccion::Carpeta));
            QCOMPARE(prueba::campo(d, QStringLiteral("dirDestino"))->text(), QDir::toNativeSeparators(destino_));
        };
        // Expected file content, built from the same records with CR LF after each.
        auto esperado = [&](TipoDiskette tipo) {
            QByteArray r;
            for (const QByteArray& x : RegistrosDiskette(bd(), tipo, Cuit(kAgente), kMarzo2001)) r += x + "\r\n";
            return r;
        };
        frmP510 f;
        f.show();
        f.activateWindow();
        // Keyboard input below needs the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        elegirDestino(&f);
        QCOMPARE(f.selector()->carpeta(), destino_);
        for (const auto& [nombre, valor] : {std::pair{"msknCuit", "20123456786"}, {"mskAno", "2001"}, {"mskMes", "2"}}) {
            prueba::entrar(prueba::campo(&f, QString::fromLatin1(nombre)));
            prueba::escribir(prueba::campo(&f, QString::fromLatin1(nombre)), QString::fromLatin1(valor));
        }
        QTest::keyClick(prueba::campo(&f, QStringLiteral("mskMes")), Qt::Key_Tab);
        // Leaving the month field with Tab fills in the agent's business name from the base.
        QCOMPARE(prueba::etiqueta(&f, QStringLiteral("lblcRazSoc"))->text(), QStringLiteral("AGENTE SA"));
        // February does not match the declared March, so generation returns false and shows the
        // missing-declaration message.
        QVERIFY(!f.Generar());
        QCOMPARE(mensajes.textos().last(), kSinDDJJRetenciones);
        prueba::reemplazar(prueba::campo(&f, QStringLiteral("mskMes")), QStringLiteral("03"));
        QVERIFY(f.Generar());
        QCOMPARE(mensajes.textos().last(), kGeneradoConExito);
        QCOMPARE(mensajes.mostrados.last().titulo, QStringLiteral("Generación diskette Retenciones"));
        // Three retentions, each record plus its two-byte CR LF.
        QCOMPARE(leer(QDir(destino_).filePath(QStringLiteral("Ret20-12345678-6032001.txt"))).size(), 3 * (kLargoRetencion + 2));

        // frmP520 con el teclado: C.U.I.T., año y mes con Enter, y Enter sobre "&Generar".
        mensajes.mostrados.clear();
        frmP520 p520;
        p520.show();
        p520.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p520));
        elegirDestino(&p520);
        for (const auto& [nombre, valor] : {std::pair{"msknCuit", "20123456786"}, {"mskAno", "2001"}, {"mskMes", "3"}}) {
            prueba::escribirYSalir(prueba::campo(&p520, QString::fromLatin1(nombre)), QString::fromLatin1(valor));
        }
        // The month typed as "3" is shown zero-padded after leaving the field.
        QCOMPARE(prueba::campo(&p520, QStringLiteral("mskMes"))->text(), QStringLiteral("03"));
        QPushButton* generar = prueba::boton(&p520, QStringLiteral("cmdGenerar"));
        // Return on the focused "&Generar" button triggers generation, exactly one message being
        // expected.
        generar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(generar, Qt::Key_Return);
        QCOMPARE(mensajes.textos(), QStringList{kGeneradoConExito});
        QCOMPARE(leer(QDir(destino_).filePath(QStringLiteral("Per20-12345678-6032001.txt"))), esperado(TipoDiskette::Percepciones));
        // The copy progress frame is hidden again after generating, and the window stays open.
        QVERIFY(!prueba::hijo<QWidget>(&p520, QStringLiteral("fraCopiando"))->isVisible());
        QVERIFY(p520.isVisible());

        mensajes.mostrados.clear();
        frmP530 p;
        p.show();
        p.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        // The contributor grid may fill after showing, so the check is retried until it holds the
        // one contributor.
        QTRY_COMPARE(prueba::hijo<QTableView>(&p, QStringLiteral("dbgContribuyentes"))->model()->rowCount(), 1);
        // The first click on cmdSeleccionar picks the highlighted contributor; the same button
        // then reads "&Generar" and the second click generates.
        QTest::mouseClick(prueba::boton(&p, QStringLiteral("cmdSeleccionar")), Qt::LeftButton);
        elegirDestino(&p);
        QCOMPARE(prueba::campo(&p, QStringLiteral("txtcRazSoc"))->text(), QStringLiteral("AGENTE SA"));
        QCOMPARE(prueba::boton(&p, QStringLiteral("cmdSeleccionar"))->text(), QStringLiteral("&Generar"));
        QTest::mouseClick(prueba::boton(&p, QStringLiteral("cmdSeleccionar")), Qt::LeftButton);
        QCOMPARE(mensajes.textos(), QStringList{kGeneradoConExito});
        QCOMPARE(leer(QDir(destino_).filePath(QStringLiteral("PagCta20-12345678-6032001.txt"))), esperado(TipoDiskette::PagosACuenta));
        // Only the three generated files may remain in the destination.
        QCOMPARE(QDir(destino_).entryList(QDir::Files).size(), 3);  // ningún temporal quedó atrás
    }

    // De afuera: el programa escribe los archivos de percepciones y de pagos a cuenta byte a byte.
    void desdeAfuera() {
        // The base is closed so the separate program run can open it.
        cerrarBaseDatos();
        const QString datos = e_->ruta(QStringLiteral("datos"));
        // No --periodo is given, yet the file is named for 032001, the period set for the agent in
        // init.
        prueba::Corrida c = prueba::correrPrograma(*e_, {QStringLiteral("diskette"), QStringLiteral("pagos-a-cuenta"), QStringLiteral("--carpeta"),
                                                         datos, QStringLiteral("--cuit"), QStringLiteral("20123456786"), QStringLiteral("--destino"), destino_});
        QCOMPARE(c.error, QString());
        QCOMPARE(c.codigo, 0);
        const QByteArray pagos = leer(QDir(destino_).filePath(QStringLiteral("PagCta20-12345678-6032001.txt")));
        QCOMPARE(pagos.size(), kLargoPagoACuenta + 2);
        // Posiciones leídas aquí, aparte del programa.
        QCOMPARE(pagos.left(17), QByteArray("03200120123456786"));
        // Two eleven-digit cent fields: 12000.00 as 00001200000 and 180.00 as 00000018000.
        QCOMPARE(pagos.mid(59, 22), QByteArray("0000120000000000018000"));
        // The payment date 20010310 is followed at position 89 by invoice type 1 and the invoice
        // number checked next.
        QCOMPARE(pagos.mid(81, 9), QByteArray("200103101"));
        QCOMPARE(pagos.mid(89, 13), QByteArray("1000100001234"));
        // The total 15000.50 closes the record as 00001500050, right before CR LF.
        QCOMPARE(pagos.mid(180, 13), QByteArray("00001500050\r\n"));
        c = prueba::correrPrograma(*e_, {QStringLiteral("diskette"), QStringLiteral("percepciones"), QStringLiteral("--carpeta"), datos,
                                         QStringLiteral("--cuit"), QStringLiteral("20123456786"), QStringLiteral("--periodo"),
                                         QStringLiteral("03/2001"), QStringLiteral("--destino"), destino_});
        QCOMPARE(c.codigo, 0);
        const QByteArray per = leer(QDir(destino_).filePath(QStringLiteral("Per20-12345678-6032001.txt")));
        QCOMPARE(per.size(), 2 * (kLargoPercepcion + 2));
        // The second record is the credit note.
        const QByteArray credito = per.mid(kLargoPercepcion + 2, kLargoPercepcion);
        // Document type 1, number 23456789, date 20010320, voucher type 3 and voucher
        // 000100000124, in that order.
        QCOMPARE(credito.mid(58, 30), QByteArray("1234567892001032030001000001") + "24");
        QCOMPARE(credito.mid(88, 11), QByteArray("00000100000"));
    }
};

// The windows tested in ventanas need a GUI application, hence QTEST_MAIN rather than the GUI-less
// form.
QTEST_MAIN(TstDiskette)
#include "tst_diskette.moc"
