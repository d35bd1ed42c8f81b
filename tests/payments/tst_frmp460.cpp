// El volante de pago frmp460 manejado como lo maneja el usuario (teclas, foco, clics) y como lo
// maneja el diálogo de reimpresión (una instancia oculta con sus operaciones públicas), con la base
// entregada copiada para cada prueba.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "apoyo/entorno.h"
#include "apoyo/hijos.h"
#include "apoyo/lecturapdf.h"
#include "apoyo/teclado.h"
#include "common/codigos.h"
#include "common/impresion.h"
#include "common/ventanas/campofecha.h"
#include "common/ventanas/campos.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/reloj.h"
#include "core/ventanas/ayuda.h"
#include "payments/impresionvolante.h"
#include "payments/ventanas/frmp460.h"

using namespace rvx;
using prueba::escribir;

namespace {

constexpr qint64 kCuit = 20123456786;
const QString kNombre = QStringLiteral("PEÑALOZA Y CÍA S.R.L.");

// Clicks only when the widget lacks focus, then waits briefly for focus events to settle; a
// failure is reported with the widget's objectName, and a QVERIFY inside a helper returns only
// from the helper, so the calling test goes on.
void entrar(QWidget* w) {
    if (!w->hasFocus()) QTest::mouseClick(w, Qt::LeftButton);
    QTest::qWait(5);
    QVERIFY2(w->hasFocus(), qPrintable(w->objectName()));
}

}  // namespace

// Each test gets a fresh environment, message recorder and fixed date from init, and cleanup drops
// them again; f_ holds the window under test, and ocultoImprime uses its own unshown instance
// instead.
class TstFrmp460 : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Collects the messages the form raises so tests compare their texts and titles (textos(),
    // mostrados) in order instead of answering dialogs.
    std::unique_ptr<GrabadorMensajes> mensajes_;
    std::unique_ptr<frmp460> f_;

    // Looks a child up by objectName under the current window; T defaults to QWidget for plain
    // existence checks such as the list in aspecto.
    template <class T = QWidget>
    T* hijo(const QString& nombre) const {
        return prueba::hijo<T>(f_.get(), nombre);
    }
    QLineEdit* campo(const QString& nombre) const { return prueba::campo(f_.get(), nombre); }
    QPushButton* boton(const QString& nombre) const { return prueba::boton(f_.get(), nombre); }
    // Both tabs live in the widget named TabStrip: index 0 is the data tab and index 1 is the
    // totals tab.
    QTabWidget* pestanas() const { return hijo<QTabWidget>(QStringLiteral("TabStrip")); }

    // Waits until the window is active, because the key clicks and hasFocus checks that follow
    // depend on it having keyboard focus.
    void abrir() {
        f_ = std::make_unique<frmp460>();
        f_->show();
        f_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    }

    // Escribe en el campo y sale con Enter, como el usuario.
    void escribirYSalir(const QString& nombre, const QString& texto) {
        // selectAll makes the new text replace what the field holds, so in cuitAlSalir the second
        // C.U.I.T. overwrites the first, and Return fires the field's exit handling.
        QLineEdit* c = campo(nombre);
        entrar(c);
        c->selectAll();
        escribir(c, texto);
        QTest::keyClick(c, Qt::Key_Return);
    }

    // Inserts the contributor as type 'D' with a full address; tests expect locality code 5002 to
    // show as "Godoy Cruz" and the number as "1250".
    void cargarContribuyente() {
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, nCodCalle, cNomCalle, nNroDom, nCodLoc) "
                                     "VALUES (?, ?, 'D', 12, 'SAN MARTIN', 1250, 5002)"),
                      {double(kCuit), kNombre});
    }

private slots:
    // Every test starts in es_AR, which is why amounts read "0,00"; grabarYVolverALeer overrides
    // the locale per data row. The report file is copied into the app folder's reports subfolder,
    // and today is fixed to 2025-06-01, the same date typed into fudPago.
    void init() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo(QStringLiteral("datos"));
        QDir().mkpath(entorno_->carpetaApp() + QStringLiteral("/reports"));
        QVERIFY(QFile::copy(QStringLiteral(RVX_DIR_APLICACION "/reports/crppsi2301.rpt"),
                            entorno_->carpetaApp() + QStringLiteral("/reports/crppsi2301.rpt")));
        mensajes_ = std::make_unique<GrabadorMensajes>();
        fijarHoy(QDate(2025, 6, 1));
        cargarContribuyente();
    }
    // Tear-down runs in reverse: the window goes first while the database is still open, the fixed
    // date is cleared, and the environment is dropped last, after the database is closed.
    void cleanup() {
        f_.reset();
        fijarHoy(QDate());
        mensajes_.reset();
        cerrarBaseDatos();
        entorno_.reset();
    }

    // Cómo se abre: título, tema de ayuda, los controles con sus nombres, las dos pestañas y los
    // botones en el estado de edición.
    void aspecto() {
        abrir();
        QCOMPARE(f_->windowTitle(), QStringLiteral("Volante de Pago"));
        QCOMPARE(temaAyuda(f_.get()), 40);
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(f_->minimumSize(), f_->maximumSize());
        for (const char* n : {"fraContribuyente", "mskCuit", "cmdSeleccionar", "lblContribuyente", "mskAno", "mskMes", "fra460(0)", "fra460(1)",
                              "lblnCodCalle", "lblcNomCalle", "lblNro", "lblPiso", "lblDpto", "lblCodLoca", "lblLoca", "lblPostal",
                              "lblProv", "mskNroCheque", "fudFechaCheque", "txtBanco", "txtLocaBanco", "MskTotalAPagar",
                              "fudVencimiento", "fudPago", "cmdAnterior", "cmdSiguiente", "sbr210"})
            QVERIFY2(hijo(QString::fromLatin1(n)), n);
        for (const auto& i : volante::Impuestos()) QCOMPARE(campo(i.campo)->text(), QStringLiteral("0,00"));
        QCOMPARE(pestanas()->tabText(0), QStringLiteral("Dat&os"));
        QCOMPARE(pestanas()->tabText(1), QStringLiteral("&Totales"));
        // In the editing state only Actualizar is enabled; Imprimir and VistaPrevia become enabled
        // after a save, as grabarYVolverALeer checks.
        QVERIFY(boton(QStringLiteral("cmdActualizar"))->isEnabled());
        QVERIFY(!boton(QStringLiteral("cmdImprimir"))->isEnabled());
        QVERIFY(!boton(QStringLiteral("cmdVistaPrevia"))->isEnabled());
        QVERIFY(!boton(QStringLiteral("cmdAnterior"))->isEnabled());
        QCOMPARE(boton(QStringLiteral("cmdSeleccionar"))->toolTip(), QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"));
        // With NoFocus, clicking Seleccionar leaves focus in the field being edited.
        QCOMPARE(boton(QStringLiteral("cmdSeleccionar"))->focusPolicy(), Qt::NoFocus);
    }

    // Un C.U.I.T. mal escrito o sin padrón se avisa y el campo queda señalado; uno de un cliente
    // (no directo) trae el domicilio sin el nombre.
    void cuitAlSalir() {
        // The first C.U.I.T. differs from kCuit only in its last digit and is rejected as invalid;
        // the second is well formed but absent from [8264Con]. Both leave focus on mskCuit.
        abrir();
        escribirYSalir(QStringLiteral("mskCuit"), QStringLiteral("20123456787"));
        escribirYSalir(QStringLiteral("mskCuit"), QStringLiteral("20000000001"));
        QCOMPARE(mensajes_->textos(), (QStringList{QStringLiteral("C.U.I.T. inválido."), QStringLiteral("Contribuyente no encontrado.")}));
        QCOMPARE(mensajes_->mostrados.last().titulo, QStringLiteral("Volante de Pago"));
        QVERIFY(campo(QStringLiteral("mskCuit"))->hasFocus());
        // With every contributor switched to 'I', entering kCuit raises no new message (the count
        // stays at 2) and fills the address but not the name label.
        bd().ejecutar(QStringLiteral("UPDATE [8264Con] SET cTipoCont = 'I'"));
        escribirYSalir(QStringLiteral("mskCuit"), QStringLiteral("20123456786"));
        QCOMPARE(mensajes_->mostrados.size(), 2);
        QCOMPARE(hijo<QLabel>(QStringLiteral("lblContribuyente"))->text(), QString());
        QCOMPARE(hijo<QLabel>(QStringLiteral("lblLoca"))->text(), QStringLiteral("Godoy Cruz"));
    }

    // Sin los datos de arriba no se pasa a los importes; cada intento fallido deja en "0" el mes o el
    // año que no eran números, como siempre lo hizo.
    void pestanaTotalesControla() {
        abrir();
        // Four clicks give four messages: nothing typed gives "Falta Cuit"; after the C.U.I.T. the
        // empty month gives "Falta Mes." and is set to "0"; the next click then reports "Mes no
        // válido."; after month 3 is typed, the year left at "0" gives "Año no válido.".
        auto siguiente = [&] { QTest::mouseClick(boton(QStringLiteral("cmdSiguiente")), Qt::LeftButton); };
        siguiente();
        escribirYSalir(QStringLiteral("mskCuit"), QStringLiteral("20123456786"));
        siguiente();
        siguiente();
        escribirYSalir(QStringLiteral("mskMes"), QStringLiteral("3"));
        siguiente();
        QCOMPARE(mensajes_->textos(), (QStringList{QStringLiteral("Falta Cuit"), QStringLiteral("Falta Mes."), QStringLiteral("Mes no válido."),
                                                   QStringLiteral("Año no válido.")}));
        QCOMPARE(mensajes_->mostrados.first().titulo, QStringLiteral("Atención"));
        // The first and last messages are expected with different titles, "Atención" and
        // "Atencion", exactly as written.
        QCOMPARE(mensajes_->mostrados.last().titulo, QStringLiteral("Atencion"));
        QCOMPARE(pestanas()->currentIndex(), 0);
        QVERIFY(campo(QStringLiteral("mskAno"))->hasFocus());
        QVERIFY(campo(QStringLiteral("mskAno"))->isEnabled());
    }

    // El usuario carga un volante nuevo (INSERT), lo cambia y lo vuelve a grabar (UPDATE), y al
    // volver a abrir lo encuentra como lo dejó. Importes con coma y con punto decimal.
    void grabarYVolverALeer_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("vistos");  // adicional, total, total después de cambiar
        // Worked example: 1122.33 typed gives an adicional of 112.23 (10 %, rounded to cents) and
        // a total of 1122.33 + 112.23 = 1234.56; adding 1010 of Fondo PSP gives 2244.56. Each row
        // shows these in its own separators.
        QTest::newRow("es_AR") << QLocale(QLocale::Spanish, QLocale::Argentina)
                               << QStringList{QStringLiteral("112,23"), QStringLiteral("1.234,56"), QStringLiteral("2.244,56")};
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                               << QStringList{QStringLiteral("112.23"), QStringLiteral("1,234.56"), QStringLiteral("2,244.56")};
    }
    void grabarYVolverALeer() {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, vistos);
        // Overrides the es_AR default set in init for this data row.
        QLocale::setDefault(locale);
        abrir();
        escribirYSalir(QStringLiteral("mskCuit"), QStringLiteral("20123456786"));
        QCOMPARE(hijo<QLabel>(QStringLiteral("lblContribuyente"))->text(), kNombre);
        QCOMPARE(hijo<QLabel>(QStringLiteral("lblLoca"))->text(), QStringLiteral("Godoy Cruz"));
        QCOMPARE(hijo<QLabel>(QStringLiteral("lblNro"))->text(), QStringLiteral("1250"));
        escribirYSalir(QStringLiteral("mskAno"), QStringLiteral("2025"));
        escribirYSalir(QStringLiteral("mskMes"), QStringLiteral("03"));
        QTest::mouseClick(boton(QStringLiteral("cmdSiguiente")), Qt::LeftButton);
        QCOMPARE(pestanas()->currentIndex(), 1);
        // Once on the totals tab the period fields are locked and focus goes to the first amount.
        QVERIFY(!campo(QStringLiteral("mskAno"))->isEnabled());
        QVERIFY(campo(QStringLiteral("msknIngBrutos"))->hasFocus());
        // La tecla de punto escribe el separador decimal del usuario.
        escribir(campo(QStringLiteral("msknIngBrutos")), QStringLiteral("1122.33"));
        QTest::keyClick(campo(QStringLiteral("msknIngBrutos")), Qt::Key_Return);
        QCOMPARE(campo(QStringLiteral("msknAdicional"))->text(), vistos[0]);
        QCOMPARE(campo(QStringLiteral("MskTotalAPagar"))->text(), vistos[1]);
        // Sin volante guardado el vencimiento sale del calendario (último dígito 6).
        const QString calendario = bd().escalar(QStringLiteral("SELECT CalVtoPag FROM [8264CalFis] WHERE ImpCod = 1 AND CptoCod = 3 "
                                                               "AND CalPerFisc = 202503 AND CalUltDig = 6"))
                                       .toString();
        auto* vto = hijo<CampoFecha>(QStringLiteral("fudVencimiento"));
        QCOMPARE(vto->fecha(), QDate::fromString(calendario, Qt::ISODate));
        // fudPago takes digits as ddMMyyyy; 01062025 is the fixed today, so the status bar reports
        // the amount as of 01/06/2025.
        escribirYSalir(QStringLiteral("fudPago"), QStringLiteral("01062025"));
        QVERIFY(hijo<QStatusBar>(QStringLiteral("sbr210"))->currentMessage().startsWith(QStringLiteral("Al (01/06/2025), el monto")));
        QTest::mouseClick(boton(QStringLiteral("cmdActualizar")), Qt::LeftButton);
        QVERIFY2(mensajes_->mostrados.isEmpty(), qPrintable(mensajes_->textos().join(QLatin1Char('|'))));
        // Stored amounts are doubles, whatever separators the locale shows.
        QCOMPARE(bd().escalar(QStringLiteral("SELECT nIngBrutos FROM [8264Pagos] WHERE nCuit = ?"), {double(kCuit)}).toDouble(), 1122.33);
        // After a successful save, saving is disabled and printing is enabled until something
        // changes.
        QVERIFY(!boton(QStringLiteral("cmdActualizar"))->isEnabled());
        QVERIFY(boton(QStringLiteral("cmdImprimir"))->isEnabled());

        // Un cambio vuelve a habilitar la grabación y actualiza la misma fila.
        escribirYSalir(QStringLiteral("mskNFondoPSP"), QStringLiteral("1010"));
        QCOMPARE(campo(QStringLiteral("MskTotalAPagar"))->text(), vistos[2]);
        QVERIFY(boton(QStringLiteral("cmdActualizar"))->isEnabled());
        QTest::mouseClick(boton(QStringLiteral("cmdActualizar")), Qt::LeftButton);
        // A single row proves the second save updated the first instead of inserting; the due date
        // is kept as the calendar's string and the payment date as ISO text.
        QCOMPARE(bd().filas(QStringLiteral("SELECT nAno, nMes, nIngBrutos, nAdicional, NFondoPSP, FecVto, FecPago FROM [8264Pagos]")),
                 (QList<QVariantList>{{2025.0, 3.0, 1122.33, 112.23, 1010.0, calendario, QStringLiteral("2025-06-01")}}));

        // Otra ventana: el C.U.I.T. trae el volante guardado.
        f_.reset();
        abrir();
        escribirYSalir(QStringLiteral("mskCuit"), QStringLiteral("20123456786"));
        QCOMPARE(campo(QStringLiteral("mskAno"))->text(), QStringLiteral("2025"));
        // The month comes back as "3", not the "03" that was typed.
        QCOMPARE(campo(QStringLiteral("mskMes"))->text(), QStringLiteral("3"));
        QCOMPARE(campo(QStringLiteral("msknIngBrutos"))->text(), locale.language() == QLocale::English ? QStringLiteral("1,122.33")
                                                                                                       : QStringLiteral("1.122,33"));
        QCOMPARE(hijo<CampoFecha>(QStringLiteral("fudPago"))->fecha(), QDate(2025, 6, 1));
    }

    // Ingresos Brutos con Sellos: el aviso de la regla y nada grabado.
    void combinacionRechazada() {
        abrir();
        escribirYSalir(QStringLiteral("mskCuit"), QStringLiteral("20123456786"));
        escribirYSalir(QStringLiteral("mskAno"), QStringLiteral("2025"));
        escribirYSalir(QStringLiteral("mskMes"), QStringLiteral("3"));
        QTest::mouseClick(boton(QStringLiteral("cmdSiguiente")), Qt::LeftButton);
        escribirYSalir(QStringLiteral("msknIngBrutos"), QStringLiteral("1000"));
        escribirYSalir(QStringLiteral("mskNSellos"), QStringLiteral("10"));
        escribirYSalir(QStringLiteral("fudPago"), QStringLiteral("01062025"));
        QTest::mouseClick(boton(QStringLiteral("cmdActualizar")), Qt::LeftButton);
        // The rule's message is the only one shown, no row is written, and Actualizar stays
        // enabled so the user can correct the amounts.
        QCOMPARE(mensajes_->textos(), QStringList{volante::kRechazoJuntos});
        QCOMPARE(bd().escalar(QStringLiteral("SELECT COUNT(*) FROM [8264Pagos]")).toInt(), 0);
        QVERIFY(boton(QStringLiteral("cmdActualizar"))->isEnabled());
    }

    // Lo que hace el diálogo de reimpresión con una instancia que nunca se muestra: cargar el volante
    // guardado por C.U.I.T. e imprimir. Los dos códigos, iguales a la cuenta hecha aparte.
    void ocultoImprime() {
        // REQUIERE names the external rasterizer and barcode reader this test needs, each with its
        // package.
        REQUIERE("pdftoppm", "poppler-utils");
        REQUIERE("ZXingReader", "zxing-cpp-tools");
        // Worked example: Ingresos Brutos 1000 and a fine of 124.56 are stored with adicional 0;
        // after SumaTodos the adicional is 100.00 (10 % of 1000), so the total is 1000 + 100 +
        // 124.56 = 1224.56, printed as 00000122456 in cents over 11 digits.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Pagos] (nCuit, nAno, nMes, FecVto, nIngBrutos, nAdicional, nMulta) "
                                     "VALUES (?, 2001, 3, '2001-04-20', 1000, 0, 124.56)"),
                      {double(kCuit)});
        // The instance is never shown. It is driven only through public members in this sequence:
        // C.U.I.T., existence checks, period, form start, due date, totals check and sum, then
        // printing.
        frmp460 oculto;
        oculto.nCuit = double(kCuit);
        AsignarTextoMascara(oculto.mskCuit(), QStringLiteral("20123456786"));
        QVERIFY(oculto.ExisteContribuyente(oculto.nCuit));
        QVERIFY(oculto.ExisteBoleta());
        AsignarTextoMascara(oculto.mskAno(), QStringLiteral("2001"));
        AsignarTextoMascara(oculto.mskMes(), QStringLiteral("3"));
        oculto.IniciaFormulario();
        oculto.AsignarVencimiento();
        oculto.CompruebaParaAcerarTotales();
        oculto.SumaTodos();
        const QString pdf = entorno_->ruta(QStringLiteral("oculto.pdf"));
        SalidaPDF salida(pdf, false);
        QVERIFY(oculto.imprimirEn(salida, true, volante::kPlantilla));
        // terminar() returning no error means the PDF was finished; the copy count is then two.
        QVERIFY(!salida.terminar().hay());
        QVERIFY(!oculto.isVisible());
        QCOMPARE(salida.copias(), 2);
        QTemporaryDir dir;
        // Only the first page is rasterized, and both barcodes are read from that image.
        const QString png = prueba::rasterizar(pdf, dir.path(), 1);
        // The Code128 payload is 301, the C.U.I.T., year, two-digit month, total in cents padded
        // to 11, due date as yyyyMMdd, and a trailing 0.
        QCOMPARE(QString::fromLatin1(prueba::leerCodigo(png, QStringLiteral("Code128"))),
                 QStringLiteral("301") + QStringLiteral("20123456786") + QStringLiteral("2001") + QStringLiteral("03") +
                     QStringLiteral("00000122456") + QStringLiteral("20010420") + QLatin1Char('0'));
        // The PDF417 payload has a fixed prefix, then the 21-character name padded with spaces to
        // 30, then 13 amounts each zero-padded to 11 digits. The result is compared through
        // TextoAnsi because the name has non-ASCII letters.
        QString carga = QStringLiteral("301201234567862001032001042") + QLatin1Char('0') + kNombre.leftJustified(30, QLatin1Char(' '));
        for (const char* c : {"00000100000", "00000010000", "0", "0", "0", "0", "0", "0", "00000012456", "0", "0", "0", "00000122456"})
            carga += QString::fromLatin1(c).rightJustified(11, QLatin1Char('0'));
        QCOMPARE(prueba::leerCodigo(png, QStringLiteral("PDF417")), TextoAnsi(carga));

        // Sin volante: el aviso del diálogo de reimpresión y nada impreso.
        bd().ejecutar(QStringLiteral("DELETE FROM [8264Pagos]"));
        SalidaPDF otra(entorno_->ruta(QStringLiteral("nada.pdf")), false);
        QVERIFY(!oculto.imprimirEn(otra, true, volante::kPlantilla));
        QCOMPARE(mensajes_->textos(), QStringList{volante::kSinVolantes});
        QCOMPARE(otra.copias(), 0);
    }
};

// QTEST_MAIN builds a full QApplication, which these widget tests need for windows, focus and
// clicks.
QTEST_MAIN(TstFrmp460)
#include "tst_frmp460.moc"
