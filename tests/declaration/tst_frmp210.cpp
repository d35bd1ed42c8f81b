// La declaración frmp210 manejada como la maneja el usuario: C.U.I.T. y período con el teclado, los
// renglones, los totales, los anexos cargados a mano e importados, y lo que queda en la base.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "apoyo/entorno.h"
#include "apoyo/hijos.h"
#include "apoyo/teclado.h"
#include "common/codigos.h"
#include "common/importes.h"
#include "common/ventanas/ventanaregistro.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/reloj.h"
#include "core/selector.h"
#include "declaration/declaracion.h"
#include "declaration/ventanas/frmp210.h"

using namespace rvx;
using prueba::entrar;
using prueba::escribir;
using prueba::reemplazar;

namespace {

// The queries bind these C.U.I.T. values as double, and numeric columns come back as doubles, so
// the expected rows below are written as double(kAgente1) and 2026.0 rather than as integers.
constexpr qint64 kCuit = 20123456786;
constexpr qint64 kAgente1 = 30500010912;
constexpr qint64 kAgente2 = 20222222223;

// Reads the first column of the first row as an int; a null result (no row) becomes 0 through
// QVariant::toInt, which is what the "nothing saved" checks rely on.
int cantidad(const QString& sql, const QVariantList& valores = {}) { return bd().escalar(sql, valores).toInt(); }

// Returns order number, agent C.U.I.T. and amount for every annex row of kCuit with the given type
// ("R" for the Retenciones tab, "P" for Percepciones), sorted by nOrden so list comparisons do not
// depend on insertion order.
QList<QVariantList> anexo(const char* tipo) {
    return bd().filas(QStringLiteral("SELECT nOrden, nCuitAgte, nImporte FROM [8264ReP] WHERE nCuit = ? AND cTipReg = ? ORDER BY nOrden"),
                      {double(kCuit), QString::fromLatin1(tipo)});
}

}  // namespace

// Each private slot runs between init and cleanup, so every test starts from the same seeded
// database, fixed date and C locale, and nothing written by one test reaches the next.
class TstFrmp210 : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Records shown messages instead of displaying them; tests read them through textos() and
    // mostrados and preset answers with responder() before an action that asks a question.
    std::unique_ptr<GrabadorMensajes> mensajes_;
    // The window under test; resetting it destroys the window, which the reload in
    // cargarEditarGrabarRecargar uses to prove values come from the database.
    std::unique_ptr<frmp210> f_;

    template <class T = QWidget>
    T* hijo(const QString& nombre) const {
        // Looks up a child by object name under the current window, so abrir must have run first.
        return prueba::hijo<T>(f_.get(), nombre);
    }
    QLineEdit* campo(const QString& n) const { return hijo<QLineEdit>(n); }
    QString texto(const QString& n) const { return hijo<QLabel>(n)->text(); }
    QTabWidget* pestanas() const { return hijo<QTabWidget>(QStringLiteral("TabStrip")); }

    // A fresh window is shown and made active because the helpers send real key events, which only
    // reach an active window; a failed QVERIFY here returns from abrir only, not from the calling
    // test.
    void abrir() {
        f_ = std::make_unique<frmp210>();
        f_->show();
        f_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    }
    // C.U.I.T., año y mes escritos como el usuario, saliendo de cada uno con Enter.
    void cargar(const QString& cuit, const QString& anio, const QString& mes) {
        // Order matters: each field is left with Enter before the next one is entered, and the
        // test checks that the year field is disabled once the declaration loads.
        for (const auto& [nombre, valor] : {std::pair{"mskCuit", cuit}, {"mskAno", anio}, {"mskMes", mes}}) {
            QLineEdit* c = campo(QString::fromLatin1(nombre));
            entrar(c);
            escribir(c, valor);
            QTest::keyClick(c, Qt::Key_Return);
        }
    }
    // processEvents lets the tab-change handling run before the test touches the new tab's fields.
    void irA(int pestana) {
        pestanas()->setCurrentIndex(pestana);
        QCoreApplication::processEvents();
    }
    // Una fila del anexo por sus campos: C.U.I.T. del agente, Tab, importe, Tab.
    void cargarFila(const char* cuit, const char* importe, const QString& sufijo) {
        QLineEdit* c = campo(QStringLiteral("mskCuit") + sufijo);
        // The amount field depends on the suffix: "Retenciones" uses txtImporteRet, any other
        // suffix uses txtImportePer.
        QLineEdit* i = campo((sufijo == QLatin1String("Retenciones") ? QStringLiteral("txtImporteRet") : QStringLiteral("txtImportePer")));
        entrar(c);
        escribir(c, QString::fromLatin1(cuit));
        QTest::keyClick(c, Qt::Key_Tab);
        // QTRY_VERIFY waits for Tab to move focus, since field validation may run before focus
        // changes.
        QTRY_VERIFY(i->hasFocus());
        escribir(i, QString::fromLatin1(importe));
        QTest::keyClick(i, Qt::Key_Tab);
        // Focus returning to the C.U.I.T. field is the sign that leaving the amount saved the row,
        // so the next row can be typed right away.
        QTRY_VERIFY(c->hasFocus());
    }

private slots:
    // Fixing today at 15/12/2026 together with the calendar already in the "datos" base makes the
    // computed due date checked later always 18/01/2027.
    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo(QStringLiteral("datos"));
        mensajes_ = std::make_unique<GrabadorMensajes>();
        fijarHoy(QDate(2026, 12, 15));
        // Un contribuyente directo con dos actividades: una con monto declarado y su alícuota, otra sin
        // monto (muestra la del catálogo, 1 %). El calendario de diciembre de 2026 viene en la base.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, nCodCalle, cNomCalle, nNroDom, nCodLoc) "
                                     "VALUES (?, 'PÉREZ GÜEMES JUAN', 'D', 10, 'Av. San Martín', 1234, 5001)"),
                      {double(kCuit)});
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro, nAlicuota, nMontoImp, nImpuesto) VALUES "
                                     "(?, 1, 110010, 3.5, 1000, 35), (?, 2, 110020, 2, 0, 0)"),
                      {double(kCuit), double(kCuit)});
    }
    // The window is destroyed before the database is closed; the log window is deleted separately
    // because it is not a child of the form; the default locale is reset because some tests change
    // it.
    void cleanup() {
        f_.reset();
        if (QWidget* r = ventanaRegistro()) delete r;
        mensajes_.reset();
        fijarHoy(QDate());
        cerrarBaseDatos();
        entorno_.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Cargada, editada, grabada y vuelta a cargar, con los importes en el formato de cada locale.
    void cargarEditarGrabarRecargar_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("monto");
        QTest::addColumn<QString>("alicuota");
        QTest::addColumn<QString>("impuesto");
        // Both rows hold the same numbers, each written with its locale's decimal separator, so
        // input parsing and label formatting are checked in both formats.
        QTest::newRow("coma decimal") << QLocale(QLocale::Spanish, QLocale::Argentina) << "333,33" << "1,5" << "40,00";
        QTest::newRow("punto decimal") << QLocale(QLocale::English, QLocale::UnitedStates) << "333.33" << "1.5" << "40.00";
    }
    void cargarEditarGrabarRecargar() {
        QFETCH(QLocale, locale);
        QFETCH(QString, monto);
        QFETCH(QString, alicuota);
        QFETCH(QString, impuesto);
        // The locale is set before the window opens so every field the window builds uses it.
        QLocale::setDefault(locale);
        abrir();
        cargar(QStringLiteral("20123456786"), QStringLiteral("2026"), QStringLiteral("12"));
        QVERIFY(f_->cargada());
        QCOMPARE(texto(QStringLiteral("lblContribuyente")), QStringLiteral("PÉREZ GÜEMES JUAN"));
        QCOMPARE(texto(QStringLiteral("lblcNomCalle")), QStringLiteral("Av. San Martín"));
        QCOMPARE(texto(QStringLiteral("lblLoca")), QStringLiteral("Mendoza"));
        QVERIFY(!campo(QStringLiteral("mskAno"))->isEnabled());
        QCOMPARE(hijo<QLineEdit>(QStringLiteral("fudVencimiento"))->text(), QStringLiteral("18/01/2027"));
        QCOMPARE(texto(QStringLiteral("lblcNomRubro(1)")), QStringLiteral("Uva de mesa"));
        // Index (1) is the second activity, code 110020, as the database check below confirms;
        // index (2) is past the two seeded activities and stays disabled.
        QCOMPARE(campo(QStringLiteral("txtAlicuota(1)"))->text(), FormatoImporte(1));  // la del catálogo
        QVERIFY(!campo(QStringLiteral("txtMonto(2)"))->isEnabled());
        // Saving stays unavailable until something has been edited.
        QVERIFY(!hijo<QPushButton>(QStringLiteral("cmdActualizar"))->isEnabled());

        // 1000 al 3,5 % y 333,33 al 1,5 %: 35,00 + 5,00 = 40,00; adicional 4,00; total 44,00.
        irA(1);
        reemplazar(campo(QStringLiteral("txtMonto(1)")), monto);
        reemplazar(campo(QStringLiteral("txtAlicuota(1)")), alicuota);
        QTest::keyClick(campo(QStringLiteral("txtAlicuota(1)")), Qt::Key_Tab);
        // 333,33 at 1,5 % is 4,99995, which rounds to 5,00.
        QCOMPARE(texto(QStringLiteral("lblImpuesto(1)")), FormatoImporte(5));
        QCOMPARE(texto(QStringLiteral("lblIngresos")), impuesto);
        QCOMPARE(texto(QStringLiteral("lblAdicional")), FormatoImporte(4));
        QCOMPARE(texto(QStringLiteral("lblTotal")), FormatoImporte(44));
        irA(0);
        // The expected header row below stores nTipoDDJJ 0 for this option.
        hijo<QRadioButton>(QStringLiteral("optDDJJ(1)"))->click();
        reemplazar(campo(QStringLiteral("txtBanco")), QStringLiteral("NACION"));
        QVERIFY(hijo<QPushButton>(QStringLiteral("cmdActualizar"))->isEnabled());
        QTest::mouseClick(hijo<QPushButton>(QStringLiteral("cmdActualizar")), Qt::LeftButton);
        // After a successful save, saving is disabled again and printing becomes available; an
        // empty message list means the save raised no warning.
        QVERIFY(!hijo<QPushButton>(QStringLiteral("cmdActualizar"))->isEnabled());
        QVERIFY(hijo<QPushButton>(QStringLiteral("cmdImprimir"))->isEnabled());
        QCOMPARE(mensajes_->textos(), QStringList());

        const auto cabecera = bd().filas(QStringLiteral("SELECT nAnoDec, nMesDec, nAdicio, nTipoDDJJ, cBanco, FecVenc FROM [8264Bol] WHERE nCuit = ?"),
                                         {double(kCuit)});
        QCOMPARE(cabecera.size(), 1);
        // The due date is stored as an ISO date string, not in the dd/MM/yyyy form the field
        // shows.
        QCOMPARE(cabecera[0], (QVariantList{2026.0, 12.0, 4.0, 0, QStringLiteral("NACION"), QStringLiteral("2027-01-18")}));
        QCOMPARE(bd().filas(QStringLiteral("SELECT nMontoImp, nAlicuota, nImpuesto FROM [8264Det] WHERE nCuit = ? AND nCodRubro = 110020"),
                            {double(kCuit)}),
                 (QList<QVariantList>{{333.33, 1.5, 5.0}}));

        // Otra ventana lee lo grabado.
        f_.reset();
        // A new window reading the same period shows that the option, bank and amount were read
        // back from the database.
        abrir();
        cargar(QStringLiteral("20123456786"), QStringLiteral("2026"), QStringLiteral("12"));
        QVERIFY(hijo<QRadioButton>(QStringLiteral("optDDJJ(1)"))->isChecked());
        QCOMPARE(campo(QStringLiteral("txtBanco"))->text(), QStringLiteral("NACION"));
        QCOMPARE(campo(QStringLiteral("txtMonto(1)"))->text(), FormatoImporte(333.33));
        QCOMPARE(texto(QStringLiteral("lblTotal")), FormatoImporte(44));
    }

    // Grabar la declaración de otro mes reemplaza la cabecera y borra los anexos del mes anterior.
    void otroMesReemplazaAlAnterior() {
        // A November header and two annex rows for agent 1, one for period 202611 (50) and one for
        // 202612 (70), for the same taxpayer.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Bol] (nCuit, nAnoDec, nMesDec, nTipoDDJJ) VALUES (?, 2026, 11, 1)"), {double(kCuit)});
        bd().ejecutar(QStringLiteral("INSERT INTO [8264ReP] (nCuit, nOrden, nCuitAgte, nPeriodo, nImporte, cTipReg) VALUES "
                                     "(?, 1, ?, 202611, 50, 'R'), (?, 1, ?, 202612, 70, 'R')"),
                      {double(kCuit), double(kAgente1), double(kCuit), double(kAgente1)});
        abrir();
        cargar(QStringLiteral("20123456786"), QStringLiteral("2026"), QStringLiteral("12"));
        QCOMPARE(texto(QStringLiteral("lblRetenciones")), FormatoImporte(70));  // solo el anexo del período
        // Calling Actualizar directly saves without the button; it returns true on success.
        QVERIFY(f_->Actualizar());
        // Only the December header remains, and only the December annex row survives the save.
        QCOMPARE(bd().filas(QStringLiteral("SELECT nAnoDec, nMesDec FROM [8264Bol] WHERE nCuit = ?"), {double(kCuit)}),
                 (QList<QVariantList>{{2026.0, 12.0}}));
        QCOMPARE(anexo("R"), (QList<QVariantList>{{1.0, double(kAgente1), 70.0}}));
    }

    // Filas cargadas, corregidas y borradas por los campos del anexo, con sus números de orden.
    void anexoPorSusCampos() {
        // The Spanish locale is needed so that "20,5" below is read as 20.5.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        abrir();
        cargar(QStringLiteral("20123456786"), QStringLiteral("2026"), QStringLiteral("12"));
        irA(2);
        cargarFila("30500010912", "100", QStringLiteral("Retenciones"));
        cargarFila("20222222223", "20,5", QStringLiteral("Retenciones"));
        // Lo escrito busca al agente ya cargado; al salir se agrega otra fila con el C.U.I.T. entero.
        QLineEdit* cuit = campo(QStringLiteral("mskCuitRetenciones"));
        escribir(cuit, QStringLiteral("3050"));
        // While the partial C.U.I.T. is typed, status panel 2 shows the order number of the
        // matching row already loaded.
        QCOMPARE(f_->panel(2), QStringLiteral("Orden de Carga:  1 "));
        QTest::keyClick(cuit, Qt::Key_Tab);
        escribir(campo(QStringLiteral("txtImporteRet")), QStringLiteral("5"));
        QTest::keyClick(campo(QStringLiteral("txtImporteRet")), Qt::Key_Tab);
        // The new row gets order 3 rather than being merged into row 1; 100 + 20,5 + 5 = 125,5 in
        // the total.
        QCOMPARE(anexo("R"), (QList<QVariantList>{{1.0, double(kAgente1), 100.0}, {2.0, double(kAgente2), 20.5}, {3.0, double(kAgente1), 5.0}}));
        QCOMPARE(texto(QStringLiteral("lblRetenciones")), FormatoImporte(125.5));

        // Enter en la grilla corrige la fila; Supr la borra después de preguntar.
        auto* grilla = hijo<QTableView>(QStringLiteral("dbgRetenciones"));
        grilla->setFocus();
        // Row 1 of the grid is order 2, the second agent; panel 3 reports the highest order in
        // use.
        grilla->setCurrentIndex(grilla->model()->index(1, 1));
        QCOMPARE(f_->panel(3), QStringLiteral("Ultimo Orden : 3 "));
        QTest::keyClick(grilla, Qt::Key_Return);
        QTRY_VERIFY(campo(QStringLiteral("txtImporteRet"))->hasFocus());
        campo(QStringLiteral("txtImporteRet"))->selectAll();
        escribir(campo(QStringLiteral("txtImporteRet")), QStringLiteral("30"));
        QTest::keyClick(campo(QStringLiteral("txtImporteRet")), Qt::Key_Tab);
        // The corrected row keeps its order number 2 and only the amount changes.
        QCOMPARE(anexo("R")[1], (QVariantList{2.0, double(kAgente2), 30.0}));

        // With the answer preset to No, Delete asks and leaves all three rows in place.
        mensajes_->responder(No);
        grilla->setFocus();
        grilla->setCurrentIndex(grilla->model()->index(1, 1));
        QTest::keyClick(grilla, Qt::Key_Delete);
        QCOMPARE(anexo("R").size(), 3);
        mensajes_->responder(Si);
        QTest::keyClick(grilla, Qt::Key_Delete);
        QCOMPARE(mensajes_->textos().last(), QStringLiteral("El registro (20222222223) será eliminado permanentemente.\n¿Está seguro?"));
        cargarFila("20222222223", "1", QStringLiteral("Retenciones"));
        // Order numbers are not reused: after order 2 is deleted the new row gets 4, leaving a
        // gap; the total is 100 + 5 + 1 = 106.
        QCOMPARE(anexo("R"), (QList<QVariantList>{{1.0, double(kAgente1), 100.0}, {3.0, double(kAgente1), 5.0}, {4.0, double(kAgente2), 1.0}}));
        QCOMPARE(texto(QStringLiteral("lblRetenciones")), FormatoImporte(106));

        // Una percepción puede ser negativa y se muestra en rojo.
        irA(3);
        cargarFila("30500010912", "-50", QStringLiteral("Percepciones"));
        QCOMPARE(anexo("P"), (QList<QVariantList>{{1.0, double(kAgente1), -50.0}}));
        QCOMPARE(texto(QStringLiteral("lblPercepciones")), FormatoImporte(-50));
        // A negative total label is painted in pure red through its WindowText palette role.
        QCOMPARE(hijo<QLabel>(QStringLiteral("lblPercepciones"))->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    }

    // Lo mal escrito se avisa con su texto y el foco vuelve al campo; nada queda grabado.
    void avisos_data() {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<QString>("anio");
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("foco");
        QTest::newRow("C.U.I.T.") << "20123456787" << "" << "" << "C.U.I.T. inválido." << "mskCuit";
        QTest::newRow("no es contribuyente") << "20222222223" << "" << "" << "Contribuyente no encontrado." << "mskCuit";
        QTest::newRow("año de dos cifras") << "20123456786" << "01" << "" << "Año inválido." << "mskAno";
        QTest::newRow("mes 13") << "20123456786" << "2026" << "13" << "Mes inválido." << "mskMes";
    }
    void avisos() {
        QFETCH(QString, cuit);
        QFETCH(QString, anio);
        QFETCH(QString, mes);
        QFETCH(QString, aviso);
        QFETCH(QString, foco);
        abrir();
        QLineEdit* campos[] = {campo(QStringLiteral("mskCuit")), campo(QStringLiteral("mskAno")), campo(QStringLiteral("mskMes"))};
        const QString valores[] = {cuit, anio, mes};
        // Typing stops at the first empty value or as soon as any message has been shown, so
        // fields after the faulty one are never touched.
        for (int i = 0; i < 3 && mensajes_->mostrados.isEmpty(); ++i) {
            if (valores[i].isEmpty()) break;
            entrar(campos[i]);
            escribir(campos[i], valores[i]);
            QTest::keyClick(campos[i], Qt::Key_Tab);
        }
        QCOMPARE(mensajes_->textos(), QStringList{aviso});
        // After the warning, focus returns to the field named in the data row; the declaration
        // stays unloaded and no header row is written.
        QTRY_VERIFY(campo(foco)->hasFocus());
        QVERIFY(!f_->cargada());
        QCOMPARE(cantidad(QStringLiteral("SELECT COUNT(*) FROM [8264Bol]")), 0);
    }

    // Sin declaración cargada las otras pestañas no se abren; el mismo contribuyente no es su agente.
    void pestanasYMismoContribuyente() {
        abrir();
        // Switching tabs without a loaded declaration is refused: the tab goes back to 0 and a
        // warning titled "Atención" is shown.
        pestanas()->setCurrentIndex(3);
        QCOMPARE(pestanas()->currentIndex(), 0);
        QCOMPARE(mensajes_->mostrados.last().texto, QStringLiteral("Falta C.U.I.T. o Período."));
        QCOMPARE(mensajes_->mostrados.last().titulo, QStringLiteral("Atención"));
        cargar(QStringLiteral("20123456786"), QStringLiteral("2026"), QStringLiteral("12"));
        irA(3);
        // Once loaded, the taxpayer C.U.I.T. field is disabled.
        QVERIFY(!campo(QStringLiteral("mskCuit"))->isEnabled());
        QLineEdit* cuit = campo(QStringLiteral("mskCuitPercepciones"));
        entrar(cuit);
        // The taxpayer's own C.U.I.T. is rejected as agent, focus stays in the field and no
        // percepción row is added.
        escribir(cuit, QStringLiteral("20123456786"));
        QTest::keyClick(cuit, Qt::Key_Tab);
        QCOMPARE(mensajes_->textos().last(), QStringLiteral("No puede percibirse el mismo contribuyente."));
        QTRY_VERIFY(cuit->hasFocus());
        QCOMPARE(anexo("P").size(), 0);
    }

    // "&Importar": el selector con su título y filtro, la importación, el registro en su ventana y las
    // filas en la grilla y en los totales, sin perder lo escrito y no grabado.
    void importar() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        // The file name is the one the selector title is expected to show.
        const QString archivo = entorno_->ruta(QStringLiteral("RetANEXO20-12345678-6122026.txt"));
        {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Two CRLF-terminated fixed-width records for kCuit; the rows and amounts they produce
            // are asserted below.
            f.write("201234567863050001091200000012345\r\n201234567862022222222300000000100\r\n");
        }
        abrir();
        cargar(QStringLiteral("20123456786"), QStringLiteral("2026"), QStringLiteral("12"));
        // An unsaved edit made before importing; it must still be in the field after the import
        // refreshes the grid and totals.
        reemplazar(campo(QStringLiteral("txtBanco")), QStringLiteral("GALICIA"));
        irA(2);
        GrabadorSelector selector;
        // The recording selector hands back this file when the form asks for one, and records the
        // dialog titles it was given.
        selector.elegirLuego(QStringList{archivo});
        QTest::mouseClick(hijo<QPushButton>(QStringLiteral("cmdImportarRet")), Qt::LeftButton);
        QCOMPARE(selector.titulos(), QStringList{QStringLiteral("Importación de Retenciones (RetANEXO20-12345678-6122026.txt)")});
        QCOMPARE(mensajes_->textos(), QStringList{QStringLiteral("Se ha generado el archivo 'Resultados.log'")});
        QCOMPARE(anexo("R"), (QList<QVariantList>{{1.0, double(kAgente1), 123.45}, {2.0, double(kAgente2), 1.0}}));
        QCOMPARE(hijo<QTableView>(QStringLiteral("dbgRetenciones"))->model()->rowCount(), 2);
        // 123,45 + 1,00 = 124,45 in the Retenciones total.
        QCOMPARE(texto(QStringLiteral("lblRetenciones")), FormatoImporte(124.45));
        QCOMPARE(campo(QStringLiteral("txtBanco"))->text(), QStringLiteral("GALICIA"));
        // The import log is shown in its own top-level window, which cleanup deletes.
        QWidget* registro = ventanaRegistro();
        QVERIFY(registro && registro->isVisible());
        QVERIFY(registro->findChild<QPlainTextEdit*>()->toPlainText().contains(QStringLiteral("2 Registros importados.")));
    }
};

// The generated main builds a QApplication, needed for the widgets; the moc include is required
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstFrmp210)
#include "tst_frmp210.moc"
