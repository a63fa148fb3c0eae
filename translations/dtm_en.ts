<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pt_BR">
<context>
    <name>dtm</name>
    <message>
        <source>Âng. Mínimo</source>
        <translation>Min. Angle</translation>
    </message>
    <message>
        <source>ÁREAS DE EXCLUSAO</source>
        <translation>EXCLUSION AREAS</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Cancelar o Processo</source>
        <translation>Cancel the Process</translation>
    </message>
    <message>
        <source>Coordenadas Cadastradas</source>
        <translation>Registered Coordinates</translation>
    </message>
    <message>
        <source>Cor</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Cotar Curvas Mestras</source>
        <translation>Label Index Contours</translation>
    </message>
    <message>
        <source>Curvas Auxiliares</source>
        <translation>Intermediate Contours</translation>
    </message>
    <message>
        <source>CURVAS DE NÍVEL</source>
        <translation>CONTOUR LINES</translation>
    </message>
    <message>
        <source>Curvas Mestras</source>
        <translation>Index Contours</translation>
    </message>
    <message>
        <source>Curvas_Auxiliares</source>
        <translation>Intermediate_Contours</translation>
    </message>
    <message>
        <source>Curvas_Mestras</source>
        <translation>Index_Contours</translation>
    </message>
    <message>
        <source>Deseja cancelar o cálculo das curvas ?</source>
        <translation>Do you want to cancel the contour calculation?</translation>
    </message>
    <message>
        <source>Desenhar Triangulação</source>
        <translation>Draw Triangulation</translation>
    </message>
    <message>
        <source>do Texto</source>
        <translation>of the Text</translation>
    </message>
    <message>
        <source>Eliminar Triangulação nas Bordas</source>
        <translation>Remove Triangulation at the Borders</translation>
    </message>
    <message>
        <source>Grau de Suavização (1 a 6):</source>
        <translation>Smoothing Degree (1 to 6):</translation>
    </message>
    <message>
        <source>Irradiações</source>
        <translation>Side Shots</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Layer</translation>
    </message>
    <message>
        <source>Layers de Áreas de Exclusão</source>
        <translation>Exclusion Area Layers</translation>
    </message>
    <message>
        <source>Layers de Linha Obrigatória</source>
        <translation>Break Line Layers</translation>
    </message>
    <message>
        <source>LIMITE DAS CURVAS</source>
        <translation>CONTOUR LIMIT</translation>
    </message>
    <message>
        <source>LINHAS DE QUEBRA</source>
        <translation>BREAK LINES</translation>
    </message>
    <message>
        <source>LINHAS OBRIGATÓRIAS</source>
        <translation>MANDATORY LINES</translation>
    </message>
    <message>
        <source>Não Triangular  Cota = 0.00</source>
        <translation>Do Not Triangulate  Elevation = 0.00</translation>
    </message>
    <message>
        <source>Não Triangular %s pontos com Cota = 0.00</source>
        <translation>Do Not Triangulate %s Points of Elevation = 0.00</translation>
    </message>
    <message>
        <source>Nenhum layer a processar.</source>
        <translation>No layer to process.</translation>
    </message>
    <message>
        <source>Num. Pontos:</source>
        <translation>No. of Points:</translation>
    </message>
    <message>
        <source>Polilinha</source>
        <translation>Polyline</translation>
    </message>
    <message>
        <source>PROCESSAR</source>
        <translation>PROCESS</translation>
    </message>
    <message>
        <source>Qtde:</source>
        <translation>Qty:</translation>
    </message>
    <message>
        <source>Qtde: %s</source>
        <translation>Qty: %s</translation>
    </message>
    <message>
        <source>Segmentos das Curvas</source>
        <translation>Contour Segments</translation>
    </message>
    <message>
        <source>Sem Limite</source>
        <translation>No Limit</translation>
    </message>
    <message>
        <source>Spline com Pontos de Controle</source>
        <translation>Spline with Control Points</translation>
    </message>
    <message>
        <source>Spline com Pontos de Passagem</source>
        <translation>Spline with Fit Points</translation>
    </message>
    <message>
        <source>Tamanho:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Triangulacao</source>
        <translation>Triangulation</translation>
    </message>
    <message>
        <source>Triangulação</source>
        <translation>Triangulation</translation>
    </message>
    <message>
        <source>Calcular</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>Intervalo</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>Curvas 3D</source>
        <translation>3D Contours</translation>
    </message>
    <message>
        <source>Escala= 1/</source>
        <translation>Scale= 1/</translation>
    </message>
    <message>
        <source>Escala 1/%s</source>
        <translation>Scale 1/%s</translation>
    </message>
    <message>
        <source>Dist. Máxima:</source>
        <translation>Max. Distance:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Poligonal</source>
        <translation>Traverse</translation>
    </message>
    <message>
        <source>Arquivos XYZ do Lundero</source>
        <translation>Lundero XYZ Files</translation>
    </message>
    <message>
        <source>Arquivo de Modelo Digital do Terreno (*.mdt)</source>
        <translation>Digital Terrain Model File (*.mdt)</translation>
    </message>
    <message>
        <source>Arquivos TXT</source>
        <translation>TXT Files</translation>
    </message>
    <message>
        <source>CÁLCULO DE CURVAS DE NÍVEL</source>
        <translation>CONTOUR LINE CALCULATION</translation>
    </message>
    <message>
        <source>Modelo Digital</source>
        <translation>Terrain Model</translation>
    </message>
    <message>
        <source>Simplificar Curvas</source>
        <translation>Simplify Contours</translation>
    </message>
    <message>
        <source>Simplificar Curvas Grau de Simplificação</source>
        <translation>Simplify Contours, Tolerance</translation>
    </message>
    <message>
        <source>Com Limite</source>
        <translation>With Limit</translation>
    </message>
    <message>
        <source>Desenhar Modelo Digital e Curvas no CAD</source>
        <translation>Draw Terrain Model and Contours in CAD</translation>
    </message>
    <message>
        <source>Exportar Modelo Digital para Arquivo</source>
        <translation>Export Terrain Model to File</translation>
    </message>
    <message>
        <source>Não desenhar Modelo Digital</source>
        <translation>Do Not Draw Terrain Model</translation>
    </message>
    <message>
        <source>Desenhar Numero dos Triangulos</source>
        <translation>Draw Triangle Numbers</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Visualizar</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Histórico de Atualizações</source>
        <translation>Update History</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Qtde: 0</source>
        <translation>Qty: 0</translation>
    </message>
    <message>
        <source>Qtde: </source>
        <translation>Qty: </translation>
    </message>
    <message>
        <source>Calculando Triangulação . . .</source>
        <translation>Calculating Triangulation . . .</translation>
    </message>
    <message>
        <source>Classificando Triângulos . . .</source>
        <translation>Sorting Triangles . . .</translation>
    </message>
    <message>
        <source>Filtrando Triangulação . . .</source>
        <translation>Filtering Triangulation . . .</translation>
    </message>
    <message>
        <source>Desenhando Triangulação . . .</source>
        <translation>Drawing Triangulation . . .</translation>
    </message>
    <message>
        <source>Classificando Modelo Digital . . .</source>
        <translation>Sorting Terrain Model . . .</translation>
    </message>
    <message>
        <source>Desenhando Curvas de Nível . . .</source>
        <translation>Drawing Contour Lines . . .</translation>
    </message>
    <message>
        <source>Exportando Modelo Digital . . .</source>
        <translation>Exporting Terrain Model . . .</translation>
    </message>
    <message>
        <source>O número máximo de curvas de nível foi excedido. Não será possível desenhar as curvas de nível.</source>
        <translation>The maximum number of contour lines was exceeded. The contour lines cannot be drawn.</translation>
    </message>
    <message>
        <source>Triangulação não pode ser realizada com valores de coordenadas muito altos.</source>
        <translation>The triangulation cannot be done with coordinate values this high.</translation>
    </message>
    <message>
        <source>Falta espaço para incluir ponto!!!</source>
        <translation>No room to add the point!!!</translation>
    </message>
    <message>
        <source>Cálculo de Curvas de Nível V.%1- Sistema Lundero</source>
        <translation>Contour Line Calculation V.%1- Lundero System</translation>
    </message>
    <message>
        <source>Arquivo de ajuda não encontrado: %1</source>
        <translation>Help file not found: %1</translation>
    </message>
    <message>
        <source>Nenhum programa deste computador abre o arquivo de ajuda %1.</source>
        <translation>No program on this computer opens the help file %1.</translation>
    </message>
    <message>
        <source>Ajuda</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Nenhum triângulo restou na superfície depois de eliminados os de lado maior que &quot;Dist. Máxima:&quot; (%s) e os das bordas.</source>
        <translation>No triangle was left in the surface after removing those with a side longer than &quot;Max. Distance:&quot; (%s) and those on the borders.</translation>
    </message>
    <message>
        <source>Os pontos estão todos alinhados ou coincidem: não formam nenhum triângulo, e não há superfície para as curvas de nível.</source>
        <translation>The points all lie on one line or coincide: they form no triangle, and there is no surface for the contour lines.</translation>
    </message>
    <message>
        <source>Leitura dos pontos cancelada.</source>
        <translation>Reading of the points cancelled.</translation>
    </message>
    <message>
        <source>Nenhum triângulo da superfície fica dentro do limite das curvas (%s).</source>
        <translation>No triangle of the surface lies inside the contour limit (%s).</translation>
    </message>
    <message>
        <source>As áreas de exclusão (%s) cobrem toda a superfície.</source>
        <translation>The exclusion areas (%s) cover the whole surface.</translation>
    </message>
    <message>
        <source>Existem %s pontos de coordenadas X e Y iguais e com cotas diferentes.</source>
        <translation>There are %s points with equal X and Y coordinates and different elevations.</translation>
    </message>
    <message>
        <source>Verifique se existem linhas obrigatórias 3D sobre os pontos lundero com cotas diferentes do ponto, ou pontos duplicados com cotas diferentes, ou ainda pontos 3D com cota diferente do ponto Lundero.</source>
        <translation>Check whether there are 3D mandatory lines over Lundero points with elevations different from the point, duplicated points with different elevations, or 3D points with an elevation different from the Lundero point.</translation>
    </message>
    <message>
        <source>Deseja continuar o cálculo das curvas?</source>
        <translation>Do you want to go on calculating the contours?</translation>
    </message>
    <message>
        <source>O programa usará somente um ponto em cada coordenada de maneira aleatória.</source>
        <translation>The program will use only one point at each position, chosen at random.</translation>
    </message>
    <message>
        <source>Detalhes de Pontos Duplicados</source>
        <translation>Duplicate Point Details</translation>
    </message>
    <message>
        <source>Copiar Tudo</source>
        <translation>Copy All</translation>
    </message>
    <message>
        <source>SIM</source>
        <translation>YES</translation>
    </message>
    <message>
        <source>NÃO</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>%s não tem nenhum triângulo.</source>
        <translation>%s holds no triangle.</translation>
    </message>
    <message>
        <source>Dados a Importar</source>
        <translation>Data to Import</translation>
    </message>
    <message>
        <source>Nuvem de pontos TXT (e n z)</source>
        <translation>TXT point cloud (e n z)</translation>
    </message>
    <message>
        <source>Colunas:</source>
        <translation>Columns:</translation>
    </message>
    <message>
        <source>Padrão</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>P número do ponto, E leste, N norte, Z cota, D descrição; uma primeira linha de títulos é pulada. Padrão: e n z nos três primeiros campos.</source>
        <translation>P point number, E easting, N northing, Z elevation, D description; a first line of titles is skipped. Default: e n z in the first three fields.</translation>
    </message>
    <message>
        <source>Arquivos TXT e CSV</source>
        <translation>TXT and CSV Files</translation>
    </message>
    <message>
        <source>Abrindo arquivo de pontos ...</source>
        <translation>Opening point file ...</translation>
    </message>
    <message>
        <source>Abrindo Arquivo ...</source>
        <translation>Opening File ...</translation>
    </message>
    <message>
        <source>Arquivo Carregado  &gt; %s ...</source>
        <translation>File Loaded  &gt; %s ...</translation>
    </message>
    <message>
        <source>Nenhum ponto foi encontrado em %s.</source>
        <translation>No point was found in %s.</translation>
    </message>
    <message>
        <source>Nenhum registro dos tipos escolhidos foi encontrado nos arquivos de pontos: dtm.dat não foi alterado.</source>
        <translation>No record of the chosen types was found in the point files: dtm.dat was not changed.</translation>
    </message>
    <message>
        <source>Linhas obrigatórias deixadas de fora: a partir de %s pontos; marque LINHAS OBRIGATÓRIAS para mantê-las.</source>
        <translation>Mandatory lines left out: %s points or more; check MANDATORY LINES to keep them.</translation>
    </message>
    <message>
        <source>Linhas obrigatórias deixadas de fora: a partir de %s pontos; use --linhas-obrigatorias para mantê-las.</source>
        <translation>Mandatory lines left out: %s points or more; use --linhas-obrigatorias to keep them.</translation>
    </message>
    <message>
        <source>1 vértice de linha movido até o ponto mais próximo (%s m, em E %s, N %s)</source>
        <translation>1 line vertex moved onto the nearest point (%s m, at E %s, N %s)</translation>
    </message>
    <message>
        <source>%s vértices de linhas movidos até o ponto mais próximo (o maior deslocamento, %s m, em E %s, N %s)</source>
        <translation>%s line vertices moved onto the nearest point (the largest move, %s m, at E %s, N %s)</translation>
    </message>
    <message>
        <source>1 segmento de linha obrigatória não pôde ser forçado na superfície</source>
        <translation>1 mandatory-line segment could not be forced into the surface</translation>
    </message>
    <message>
        <source>%s segmentos de linhas obrigatórias não puderam ser forçados na superfície</source>
        <translation>%s mandatory-line segments could not be forced into the surface</translation>
    </message>
    <message>
        <source>%s, linha %s: &quot;%s&quot; %s</source>
        <translation>%s, line %s: &quot;%s&quot; %s</translation>
    </message>
    <message>
        <source>%s, linha %s: %s = &quot;%s&quot; %s</source>
        <translation>%s, line %s: %s = &quot;%s&quot; %s</translation>
    </message>
    <message>
        <source>não é um número inteiro válido.</source>
        <translation>is not a valid whole number.</translation>
    </message>
    <message>
        <source>não foi possível abrir o arquivo (%s).</source>
        <translation>the file could not be opened (%s).</translation>
    </message>
    <message>
        <source>erro de leitura (%s).</source>
        <translation>read error (%s).</translation>
    </message>
    <message>
        <source>não foi possível criar o arquivo (%s).</source>
        <translation>the file could not be created (%s).</translation>
    </message>
    <message>
        <source>erro de gravação (%s).</source>
        <translation>write error (%s).</translation>
    </message>
    <message>
        <source>não foi possível gravar o arquivo (%s).</source>
        <translation>the file could not be written (%s).</translation>
    </message>
    <message>
        <source>Já há um cálculo de curvas de nível em andamento na pasta %s: espere que ele termine e calcule de novo.</source>
        <translation>A contour calculation is already running in the folder %s: wait for it to finish and calculate again.</translation>
    </message>
    <message>
        <source>é uma pasta</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>o sistema não deu o motivo</source>
        <translation>the system gave no reason</translation>
    </message>
    <message>
        <source>não foi possível substituir o arquivo (%s).</source>
        <translation>the file could not be replaced (%s).</translation>
    </message>
    <message>
        <source>o arquivo está vazio.</source>
        <translation>the file is empty.</translation>
    </message>
    <message>
        <source>não é um cabeçalho de curva &quot;pontos;cota&quot;.</source>
        <translation>is not a polyline header &quot;points;elevation&quot;.</translation>
    </message>
    <message>
        <source>não é uma quantidade de pontos válida: a polilinha precisa de pelo menos um ponto.</source>
        <translation>is not a valid number of points: a polyline needs at least one point.</translation>
    </message>
    <message>
        <source>pontos anunciados, mas o arquivo termina antes deles.</source>
        <translation>points announced, but the file ends before them.</translation>
    </message>
    <message>
        <source>o arquivo termina entre a coordenada X e a Y de um vértice.</source>
        <translation>the file ends between the X and the Y coordinate of a vertex.</translation>
    </message>
    <message>
        <source>não é uma quantidade de vértices válida: a área de exclusão precisa de pelo menos um vértice.</source>
        <translation>is not a valid number of vertices: an exclusion area needs at least one vertex.</translation>
    </message>
    <message>
        <source>vértices anunciados, mas o arquivo termina antes deles.</source>
        <translation>vertices announced, but the file ends before them.</translation>
    </message>
    <message>
        <source>Processando Limite das Curvas . . .</source>
        <translation>Processing the Contour Limit . . .</translation>
    </message>
    <message>
        <source>Processando Área de Exclusão . . .</source>
        <translation>Processing Exclusion Areas . . .</translation>
    </message>
    <message>
        <source>Processando Linhas Obrigatórias. . .</source>
        <translation>Processing Mandatory Lines. . .</translation>
    </message>
    <message>
        <source>não é uma versão do CAD válida.</source>
        <translation>is not a valid CAD version.</translation>
    </message>
    <message>
        <source>não é uma escala de desenho válida: o denominador da escala precisa ser maior que 0 e no máximo 10000000.</source>
        <translation>is not a valid drawing scale: the scale denominator must be greater than 0 and at most 10000000.</translation>
    </message>
    <message>
        <source>não é um registro de ponto válido: %s não é um número.</source>
        <translation>is not a valid point record: %s is not a number.</translation>
    </message>
    <message>
        <source>a coordenada E (colunas 17 a 28)</source>
        <translation>the E coordinate (columns 17 to 28)</translation>
    </message>
    <message>
        <source>a coordenada N (colunas 34 a 46)</source>
        <translation>the N coordinate (columns 34 to 46)</translation>
    </message>
    <message>
        <source>a cota (colunas 49 a 58)</source>
        <translation>the elevation (columns 49 to 58)</translation>
    </message>
    <message>
        <source>Importação dos pontos cancelada.</source>
        <translation>Import of the points cancelled.</translation>
    </message>
    <message>
        <source>não tem nome, E, N e cota de um ponto.</source>
        <translation>does not hold the name, E, N and elevation of a point.</translation>
    </message>
    <message>
        <source>não tem as três coordenadas de um ponto (E N Z).</source>
        <translation>does not hold the three coordinates of a point (E N Z).</translation>
    </message>
    <message>
        <source>o arquivo termina antes de %s.</source>
        <translation>the file ends before %s.</translation>
    </message>
    <message>
        <source>não é uma quantidade válida de %s (de 0 a %s).</source>
        <translation>is not a valid number of %s (0 to %s).</translation>
    </message>
    <message>
        <source>um vértice</source>
        <translation>a vertex</translation>
    </message>
    <message>
        <source>passa do maior valor que uma coordenada ou cota pode ter (10^12 m).</source>
        <translation>exceeds the largest value a coordinate or elevation can have (10^12 m).</translation>
    </message>
    <message>
        <source>a versão do CAD</source>
        <translation>the CAD version</translation>
    </message>
    <message>
        <source>a escala</source>
        <translation>the scale</translation>
    </message>
    <message>
        <source>cotas de curvas</source>
        <translation>contour elevations</translation>
    </message>
    <message>
        <source>a lista de cotas</source>
        <translation>the list of elevations</translation>
    </message>
    <message>
        <source>triângulos</source>
        <translation>triangles</translation>
    </message>
    <message>
        <source>Leitura da triangulação cancelada.</source>
        <translation>Reading of the triangulation cancelled.</translation>
    </message>
    <message>
        <source>a linha FIM</source>
        <translation>the FIM line</translation>
    </message>
    <message>
        <source>o arquivo termina sem a linha FIM.</source>
        <translation>the file ends without the FIM line.</translation>
    </message>
    <message>
        <source>está no lugar da linha FIM: o arquivo tem mais triângulos que os %s anunciados.</source>
        <translation>stands where the FIM line belongs: the file has more triangles than the %s announced.</translation>
    </message>
    <message>
        <source>não indica um idioma (0 português, 1 espanhol, 2 inglês).</source>
        <translation>does not name a language (0 Portuguese, 1 Spanish, 2 English).</translation>
    </message>
    <message>
        <source>As cotas vão de %s a %s: grandes demais para curvas de nível com intervalo de %s.</source>
        <translation>The elevations run from %s to %s: too large for contour lines at an interval of %s.</translation>
    </message>
    <message>
        <source>Com os intervalos %s e %s seriam %s níveis de curvas; o máximo é %s.</source>
        <translation>With the intervals %s and %s there would be %s contour levels; the maximum is %s.</translation>
    </message>
    <message>
        <source>não existe: o desenho toma dele a versão do CAD (linha 1), e nenhum desenho foi gravado. O modelo digital pode ser exportado sem ele (.mdt).</source>
        <translation>does not exist: the drawing takes the CAD version from it (line 1), and no drawing was written. The terrain model can be exported without it (.mdt).</translation>
    </message>
    <message>
        <source>precisa ser maior que zero.</source>
        <translation>must be greater than zero.</translation>
    </message>
    <message>
        <source>O intervalo das curvas mestras</source>
        <translation>The interval of the master contours</translation>
    </message>
    <message>
        <source>O intervalo das curvas auxiliares</source>
        <translation>The interval of the auxiliary contours</translation>
    </message>
    <message>
        <source>Falta de Memória. %s - %s - Espaço Local=%sMB - espaço Total=%sMB</source>
        <translation>Out of memory. %s - %s - Local space=%sMB - Total space=%sMB</translation>
    </message>
    <message>
        <source>não é um número válido.</source>
        <translation>is not a valid number.</translation>
    </message>
    <message>
        <source>não é um número válido: o separador decimal é o ponto.</source>
        <translation>is not a valid number: the decimal separator is the point.</translation>
    </message>
    <message>
        <source>tem bytes nulos, como deixa uma gravação interrompida: o arquivo está incompleto.</source>
        <translation>holds NUL bytes, as an interrupted write leaves them: the file is incomplete.</translation>
    </message>
    <message>
        <source>tem mais que a escala do desenho, que fica sozinha na linha 2.</source>
        <translation>holds more than the drawing scale, which stands alone on line 2.</translation>
    </message>
    <message>
        <source>tem %s números, que não formam pontos de três (E N Z).</source>
        <translation>holds %s numbers, which do not make points of three (E N Z).</translation>
    </message>
    <message>
        <source>O levantamento não pôde ser lido: %s</source>
        <translation>The survey could not be read: %s</translation>
    </message>
    <message>
        <source>Nenhum ponto foi importado.</source>
        <translation>No point was imported.</translation>
    </message>
    <message>
        <source>São necessários pelo menos 3 pontos para calcular as curvas de nível; %s tem %s.</source>
        <translation>At least 3 points are needed to calculate the contour lines; %s has %s.</translation>
    </message>
    <message>
        <source>Com o intervalo das curvas auxiliares %s, as cotas de %s a %s dariam mais de %s curvas: aumente o intervalo.</source>
        <translation>With the intermediate contour interval %s, elevations %s to %s would give more than %s contours: enlarge the interval.</translation>
    </message>
    <message>
        <source>O intervalo das curvas mestras (%s) não é múltiplo do das auxiliares (%s): nenhuma curva entre as cotas %s e %s será mestra</source>
        <translation>The index contour interval (%s) is not a multiple of the intermediate one (%s): no contour between elevations %s and %s will be an index contour</translation>
    </message>
    <message>
        <source>O intervalo das curvas mestras (%s) não é múltiplo do das auxiliares (%s): só serão mestras as curvas a cada %s (%s)</source>
        <translation>The index contour interval (%s) is not a multiple of the intermediate one (%s): only the contours every %s will be index contours (%s)</translation>
    </message>
    <message>
        <source>O intervalo das curvas mestras (%s) não é múltiplo do das auxiliares (%s): só serão mestras as curvas %s</source>
        <translation>The index contour interval (%s) is not a multiple of the intermediate one (%s): the only index contours will be %s</translation>
    </message>
    <message>
        <source>Em metros: os triângulos com um lado mais longo são eliminados.</source>
        <translation>In metres: triangles with a longer side are removed.</translation>
    </message>
    <message>
        <source>Em graus: os triângulos da borda com um ângulo menor são eliminados.</source>
        <translation>In degrees: border triangles with a smaller angle are removed.</translation>
    </message>
    <message>
        <source>A situação deste cálculo não pôde ser gravada em dtm.esp, que pode guardar a de um cálculo anterior: não importe o desenho no CAD.</source>
        <translation>This run's status could not be written to dtm.esp, which may hold an earlier run's: do not import the drawing into the CAD.</translation>
    </message>
    <message>
        <source>não pode ser vazio: é o nome de um layer.</source>
        <translation>cannot be empty: it is the name of a layer.</translation>
    </message>
    <message>
        <source>não pode ser nome de um layer: os caracteres &lt; &gt; / \ &quot; : ; ? * | = ` e os de controle não são aceitos.</source>
        <translation>cannot be a layer name: the characters &lt; &gt; / \ &quot; : ; ? * | = ` and control characters are not accepted.</translation>
    </message>
    <message>
        <source>O desenho foi gravado, mas as configurações não puderam ser guardadas para o próximo cálculo.</source>
        <translation>The drawing was written, but the settings could not be kept for the next calculation.</translation>
    </message>
    <message>
        <source>não é um registro de ponto válido: o caractere da coluna %s fica fora das colunas dos números (17 a 28, 34 a 46, 49 a 58).</source>
        <translation>is not a valid point record: the character in column %s lies outside the columns of the numbers (17 to 28, 34 to 46, 49 to 58).</translation>
    </message>
    <message>
        <source>--gis: a extensão de %s não é de um formato vetorial que o GDAL grave (.gpkg, .shp, .geojson, ...).</source>
        <translation>--gis: the extension of %s is not that of a vector format GDAL writes (.gpkg, .shp, .geojson, ...).</translation>
    </message>
    <message>
        <source>--srs: o GDAL não reconhece o sistema de coordenadas %s (%s).</source>
        <translation>--srs: GDAL does not recognise the coordinate system %s (%s).</translation>
    </message>
    <message>
        <source>o GDAL não pôde criar o arquivo (%s).</source>
        <translation>GDAL could not create the file (%s).</translation>
    </message>
</context>
</TS>
